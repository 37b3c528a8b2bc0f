#include "cache/wanted_cache_files.h"

#include <string.h>

#include <new>

#include "cache/type_list.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

uint32_t exactHash(const char* text) {
  uint32_t hash = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) hash = (hash ^ *c) * 16777619u;
  return hash;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// As the listing takes names: a regular file of the folder, or of a
// two-hex-digit subfolder (no link) in a Unix cache.
bool speltOnDisk(platform::Folder* folder, const char* name, bool unixLayout) {
  const char* slash = strchr(name, '/');
  if (slash) {
    if (!unixLayout || slash != name + 2 || !isHex(name[0]) || !isHex(name[1]) || strchr(slash + 1, '/')) return false;
    char subfolder[3] = {name[0], name[1], 0};
    if (platform::entryKindIn(folder, subfolder) != platform::EntryKind::Directory) return false;
  }
  return platform::entryKindIn(folder, name) == platform::EntryKind::Regular;
}

// The wanted names by exact spelling, and the missing ones by their folded
// spelling; open addressing, at most half full.
class WantedNames {
 public:
  ~WantedNames() {
    delete[] exact_;
    delete[] folded_;
    delete[] alike_;
  }

  bool build(const char* const* names, int32_t count) {
    uint32_t size = 64;
    while (size < static_cast<uint32_t>(count) * 2 && size < (1u << 30)) size *= 2;
    if (static_cast<uint32_t>(count) >= size) return false;
    exact_ = new (std::nothrow) Slot[size];
    if (!exact_) return false;
    mask_ = size - 1;
    for (uint32_t i = 0; i < size; ++i) exact_[i] = Slot{nullptr, 0, false};
    for (int32_t i = 0; i < count; ++i) {
      uint32_t hash = exactHash(names[i]);
      uint32_t slot = hash & mask_;
      for (; exact_[slot].name; slot = (slot + 1) & mask_) {
        if (exact_[slot].hash == hash && strcmp(exact_[slot].name, names[i]) == 0) break;
      }
      if (!exact_[slot].name) {
        exact_[slot] = Slot{names[i], hash, false};
        ++distinct_;
      }
    }
    return true;
  }

  // Whether the name is wanted as spelt; marks it found.
  bool takeExact(const char* name) {
    uint32_t hash = exactHash(name);
    for (uint32_t slot = hash & mask_; exact_[slot].name; slot = (slot + 1) & mask_) {
      if (exact_[slot].hash == hash && strcmp(exact_[slot].name, name) == 0) {
        if (!exact_[slot].found) ++found_;
        exact_[slot].found = true;
        return true;
      }
    }
    return false;
  }

  bool allFound() const { return found_ == distinct_; }

  // Whether every wanted name is a cache file as spelt, asked of the
  // folder name by name: the listing would then hold each as spelt.
  bool allSpeltOnDisk(platform::Folder* folder, bool unixLayout) const {
    for (uint32_t i = 0; i <= mask_; ++i) {
      if (exact_[i].name && !speltOnDisk(folder, exact_[i].name, unixLayout)) return false;
    }
    return true;
  }

  // The distinct wanted names, into `names` (room for every name).
  int32_t copyNames(const char** names) const {
    int32_t count = 0;
    for (uint32_t i = 0; i <= mask_; ++i) {
      if (exact_[i].name) names[count++] = exact_[i].name;
    }
    return count;
  }
  int32_t distinct() const { return distinct_; }

  // The wanted names that no file is spelt as, by folded hash.
  bool gatherMissing() {
    int32_t missing = distinct_ - found_;
    uint32_t size = 64;
    while (size < static_cast<uint32_t>(missing) * 2 && size < (1u << 30)) size *= 2;
    if (static_cast<uint32_t>(missing) >= size) return false;
    folded_ = new (std::nothrow) Slot[size];
    alike_ = new (std::nothrow) int32_t[size];
    if (!folded_ || !alike_) return false;
    foldedMask_ = size - 1;
    for (uint32_t i = 0; i < size; ++i) {
      folded_[i] = Slot{nullptr, 0, false};
      alike_[i] = 0;
    }
    for (uint32_t i = 0; i <= mask_; ++i) {
      if (!exact_[i].name || exact_[i].found) continue;
      uint32_t hash = foldedTypeHash(exact_[i].name);
      uint32_t slot = hash & foldedMask_;
      while (folded_[slot].name) slot = (slot + 1) & foldedMask_;
      folded_[slot] = Slot{exact_[i].name, hash, false};
    }
    return true;
  }

  // Whether the name equals a missing one without regard to case; counts
  // the files alike for each missing name.
  bool takeAlike(const char* name) {
    uint32_t hash = foldedTypeHash(name);
    bool alike = false;
    for (uint32_t slot = hash & foldedMask_; folded_[slot].name; slot = (slot + 1) & foldedMask_) {
      if (folded_[slot].hash != hash || compareNoCase(folded_[slot].name, name) != 0) continue;
      alike = true;
      if (++alike_[slot] > 1) ambiguous_ = true;
    }
    return alike;
  }

  bool ambiguous() const { return ambiguous_; }

 private:
  struct Slot {
    const char* name;
    uint32_t hash;
    bool found;
  };
  Slot* exact_ = nullptr;
  uint32_t mask_ = 0;
  int32_t distinct_ = 0;
  int32_t found_ = 0;
  Slot* folded_ = nullptr;
  int32_t* alike_ = nullptr;
  uint32_t foldedMask_ = 0;
  bool ambiguous_ = false;
};

bool keepExact(const char* name, void* user) { return static_cast<WantedNames*>(user)->takeExact(name); }

bool keepExactOrAlike(const char* name, void* user) {
  WantedNames* wanted = static_cast<WantedNames*>(user);
  // Both are asked: a file spelt as one name may be alike another.
  bool exact = wanted->takeExact(name);
  bool alike = wanted->takeAlike(name);
  return exact || alike;
}

}  // namespace

FolderNames* listWantedCacheFiles(const char* directory, const index_pages::OpenedIndex& index,
                                  const char* const* names, int32_t count, bool perFile, MessageCode* failure) {
  WantedNames wanted;
  if (!wanted.build(names, count)) {
    *failure = kOutOfMemory;
    return nullptr;
  }
  // Where the system answers for a name as spelt, the usual cache (every
  // file there, spelt as the index spells it) needs no listing at all.
  if (perFile && count > 0) {
    platform::Folder* folder = platform::openCacheFolder(directory);
    bool spelt = folder && wanted.allSpeltOnDisk(folder, strcmp(index.name, "index.db") == 0);
    platform::closeCacheFolder(folder);
    if (spelt) {
      const char** distinct = new (std::nothrow) const char*[wanted.distinct()];
      FolderNames* listing = distinct ? FolderNames::ofNames(distinct, wanted.copyNames(distinct)) : nullptr;
      delete[] distinct;
      if (!listing) *failure = kOutOfMemory;
      return listing;
    }
  }
  FolderNames::NameFilter exact{keepExact, &wanted};
  FolderNames* listing = index_pages::listCacheFiles(directory, index, failure, &exact);
  if (!listing || wanted.allFound()) return listing;
  delete listing;
  if (!wanted.gatherMissing()) {
    *failure = kOutOfMemory;
    return nullptr;
  }
  FolderNames::NameFilter alike{keepExactOrAlike, &wanted};
  listing = index_pages::listCacheFiles(directory, index, failure, &alike);
  if (!listing || !wanted.ambiguous()) return listing;
  delete listing;
  return index_pages::listCacheFiles(directory, index, failure);
}
