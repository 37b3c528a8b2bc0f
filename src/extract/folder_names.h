#pragma once
#include <stdint.h>

// A folder's names in one block, sorted as a name set sorts them (without
// regard to case, in the system's collation; equal names in the order the
// system listed them), for callers that only look names up. listFolder
// builds its name set from it; the cache index reader searches it directly
// for every entry's file. Gathering the names into one block and sorting
// them once there matters for large folders: inserting each name into a
// sorted set moves half the set per name, and names scattered over the heap
// make every comparison wait on memory. With the 100,000 files of a large
// cache either was most of the time of reading its index.
class FolderNames {
 public:
  FolderNames() = default;
  ~FolderNames();
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;

  int32_t count() const { return count_; }
  const char* at(int32_t index) const { return names_[index]; }
  // Binary search without regard to case; the name must not be null.
  bool contains(const char* name) const;

  // The names of the entries matching the pattern whose attributes share
  // no bit with the mask. Null when the folder could not be listed or memory
  // ran out; a pattern that matches nothing gives no names.
  static FolderNames* list(const char* pattern, uint32_t excludedAttributes);

 private:
  bool gather(const char* name);
  bool sort();
  void buildExactTable();
  bool containsExactly(const char* name) const;

  char* text_ = nullptr;  // the names one after another, each with its NUL
  int32_t textSize_ = 0;
  int32_t textCapacity_ = 0;
  int32_t* starts_ = nullptr;  // while gathering: where each name begins
  int32_t capacity_ = 0;
  const char** names_ = nullptr;  // once sorted
  int32_t count_ = 0;
  static constexpr int32_t kSampleStride = 32;
  const char** samples_ = nullptr;  // every kSampleStride-th name
  int32_t sampleCount_ = 0;
  int32_t* exact_ = nullptr;  // 1 + index into names_, 0 for an empty slot
  uint32_t exactMask_ = 0;
};
