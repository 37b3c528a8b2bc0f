#pragma once
#include <stdint.h>

// A folder's names in one block, for listings that are large or only
// looked up in. listFolder sorts it and builds its name set from it; the
// cache index reader looks every entry's file name up in it directly.
//
// Why not a name set straight away: inserting each name into a sorted set
// moves half the set per name, and comparing names scattered over the heap
// waits on memory; with the 100,000 files of a large cache either was most
// of the time of reading its index. Here the names are gathered into one
// block, found by a hash table when spelt exactly as listed (the browser
// wrote both the index and the files, so that is the usual case), and
// sorted, once, only when a name must be searched without regard to case.
class FolderNames {
 public:
  enum class Lookup { Found, Absent, OutOfMemory };
  // Which listed names a listing keeps (a file of a subfolder as
  // "SUBFOLDER/NAME"): those `keep` accepts. A reader that wants a few
  // names of a large folder keeps those, not the folder.
  struct NameFilter {
    bool (*keep)(const char* name, void* user);
    void* user;
  };

  FolderNames() = default;
  ~FolderNames();
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;

  // The names of the entries matching the pattern whose attributes share
  // no bit with the mask, in the order the system listed them. Null when
  // the folder could not be listed or memory ran out (`unlisted`, when
  // given, says which); a pattern that matches nothing gives no names.
  static FolderNames* list(const char* pattern, uint32_t excludedAttributes, bool* unlisted = nullptr,
                           const NameFilter* filter = nullptr);
  // The regular files of a folder and of those of its subfolders that
  // `descend` accepts by name, the latter as "SUBFOLDER/NAME" (one level
  // down; a subfolder that cannot be listed adds nothing; links and devices
  // are neither files nor subfolders). Null when the folder could not be
  // listed or memory ran out, as for list.
  static FolderNames* listTwoLevels(const char* folder, bool (*descend)(const char* name), bool* unlisted = nullptr,
                                    const NameFilter* filter = nullptr);

  // The given names, as a listing that held them would (for names known
  // to be listed). Null when memory ran out.
  static FolderNames* ofNames(const char* const* names, int32_t count);

  // Sorts the names as a name set sorts them: without regard to case in the
  // system's collation, equal names in the order the system listed them.
  // Later calls do nothing. False when memory ran out.
  bool sort();

  int32_t count() const { return count_; }
  // The name at a position of the sorted order; only after sort().
  const char* at(int32_t index) const { return names_[index]; }

  // Whether a name is in the folder, compared without regard to case as a
  // binary search in the sorted names compares it (which sorts them first
  // if need be, and can run out of memory doing so). `listed`, when given,
  // receives the name as the folder spells it (the listing's copy, or the
  // name itself when it is spelt so), which is what opens the file on a
  // system whose names differ in case.
  Lookup find(const char* name, const char** listed = nullptr);
  // The name as the folder spells it: `name` itself when it is listed so,
  // else a listed name equal to it without regard to case (as find finds
  // it); null when there is none or memory ran out.
  const char* spelling(const char* name);
  // Asks for the memory a find of the name reads first, so that a reader
  // with several names at hand waits on memory for them all at once.
  void prefetch(const char* name) const;

 private:
  bool gather(const char* name);
  enum class Gathered { Listed, Unlisted, OutOfMemory };
  Gathered gatherFolder(const char* pattern, const char* prefix, FolderNames* subfolders,
                        bool (*descend)(const char* name));
  bool buildExactTable();
  bool containsExactly(const char* name) const;
  const char* searchSorted(const char* name) const;

  const NameFilter* filter_ = nullptr;  // while listing
  char* text_ = nullptr;                // the names one after another, each with its NUL
  int32_t textSize_ = 0;
  int32_t textCapacity_ = 0;
  int32_t* starts_ = nullptr;  // where each name begins in text_, as listed
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  // A slot of the exact table holds a short name itself (cache file names
  // have 12 bytes), so that a probe reads one cache line and not the block.
  struct ExactSlot {
    char head[12];  // the name's first bytes, padded with NULs
    // 0 for an empty slot; otherwise 1 + the name's start, negated when the
    // name is longer than the head.
    int32_t start;
  };
  ExactSlot* exact_ = nullptr;
  uint32_t exactMask_ = 0;
  const char** names_ = nullptr;  // sorted, once sort() ran
  static constexpr int32_t kSampleStride = 32;
  const char** samples_ = nullptr;  // every kSampleStride-th sorted name
  int32_t sampleCount_ = 0;
};
