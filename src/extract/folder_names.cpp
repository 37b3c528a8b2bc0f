#include "extract/folder_names.h"

#include <string.h>

#include <new>

#include "base/grown_array.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

uint32_t hashBytes(const char* text) {
  uint32_t hash = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) hash = (hash ^ *c) * 16777619u;
  return hash;
}

// What the sort moves around: short names (cache file names have 12
// bytes) travel inside the slot, so that the merge passes read memory in
// order instead of chasing every name across the block.
struct SortSlot {
  char copy[16];
  const char* name;
};

void fillSlot(SortSlot* slot, const char* name) {
  size_t length = strlen(name);
  if (length < sizeof slot->copy) memcpy(slot->copy, name, length + 1);
  slot->name = name;
}

const char* slotText(const SortSlot& slot) { return strlen(slot.name) < sizeof slot.copy ? slot.copy : slot.name; }

// A stable merge sort, so that equal names keep the order in which the
// system listed them, as insertion behind equal ones keeps it in a name
// set. Runs between the two arrays; returns the one that ends up sorted.
SortSlot* mergeSort(SortSlot* slots, SortSlot* spare, int32_t count) {
  for (int32_t width = 1; width < count; width *= 2) {
    for (int32_t low = 0; low < count; low += 2 * width) {
      int32_t middle = count - low > width ? low + width : count;
      int32_t high = count - middle > width ? middle + width : count;
      int32_t left = low, right = middle, out = low;
      while (left < middle && right < high) {
        bool rightFirst = platform::compareTextNoCase(slotText(slots[right]), slotText(slots[left])) < 0;
        spare[out++] = rightFirst ? slots[right++] : slots[left++];
      }
      while (left < middle) spare[out++] = slots[left++];
      while (right < high) spare[out++] = slots[right++];
    }
    SortSlot* sorted = spare;
    spare = slots;
    slots = sorted;
  }
  return slots;
}

// Binary search in names[0, count): the index of the first name after
// `name`, and whether an equal one was met on the way.
int32_t searchNames(const char* const* names, int32_t count, const char* name, bool* found) {
  int32_t low = 0, high = count;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    int c = platform::compareTextNoCase(names[middle], name);
    if (c == 0) {
      *found = true;
      return middle;
    }
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  *found = false;
  return low;
}

struct ListingState {
  FolderNames* names;
  uint32_t excluded;
  bool outOfMemory;
};

constexpr int32_t kPathCapacity = 260;

// A folder's path with a name appended behind a backslash, cut to the path
// capacity.
void pathInFolder(char* path, const char* folder, const char* name) {
  copyBounded(path, folder, kPathCapacity);
  appendBackslash(path, kPathCapacity);
  size_t length = strlen(path);
  copyBounded(path + length, name, kPathCapacity - static_cast<int32_t>(length));
}

}  // namespace

FolderNames::~FolderNames() {
  delete[] text_;
  delete[] starts_;
  delete[] exact_;
  delete[] names_;
  delete[] samples_;
}

FolderNames* FolderNames::list(const char* pattern, uint32_t excludedAttributes, bool* unlisted,
                               const NameFilter* filter) {
  if (unlisted) *unlisted = false;
  FolderNames* names = new (std::nothrow) FolderNames;
  if (!names) return nullptr;
  names->filter_ = filter;
  ListingState state{names, excludedAttributes, false};
  platform::ListResult result = platform::listFolderEntries(
      pattern ? pattern : "*.*",
      [](const platform::FolderEntry& entry, void* user) {
        ListingState* listing = static_cast<ListingState*>(user);
        if ((entry.attributes & listing->excluded) != 0 || listing->names->gather(entry.name)) return true;
        listing->outOfMemory = true;
        return false;
      },
      &state);
  bool listed = result != platform::ListResult::Failed;
  names->filter_ = nullptr;
  if (!listed || !names->buildExactTable()) {
    if (unlisted) *unlisted = !listed && !state.outOfMemory;
    delete names;
    return nullptr;
  }
  return names;
}

FolderNames* FolderNames::listTwoLevels(const char* folder, bool (*descend)(const char* name), bool* unlisted,
                                        const NameFilter* filter) {
  if (unlisted) *unlisted = false;
  FolderNames* names = new (std::nothrow) FolderNames;
  FolderNames* subfolders = new (std::nothrow) FolderNames;
  if (names) names->filter_ = filter;
  char pattern[kPathCapacity];
  pathInFolder(pattern, folder, "*.*");
  Gathered top = names && subfolders ? names->gatherFolder(pattern, "", subfolders, descend) : Gathered::OutOfMemory;
  if (unlisted) *unlisted = top == Gathered::Unlisted;
  bool listed = top == Gathered::Listed;
  for (int32_t i = 0; listed && i < subfolders->count_; ++i) {
    const char* subfolder = subfolders->text_ + subfolders->starts_[i];
    char path[kPathCapacity];
    pathInFolder(path, folder, subfolder);
    pathInFolder(pattern, path, "*.*");
    char prefix[kPathCapacity];
    copyBounded(prefix, subfolder, kPathCapacity - 1);
    strcat(prefix, "/");
    // A subfolder the system does not list only holds no names.
    listed = names->gatherFolder(pattern, prefix, nullptr, nullptr) != Gathered::OutOfMemory;
  }
  delete subfolders;
  if (names) names->filter_ = nullptr;
  if (!listed || !names->buildExactTable()) {
    delete names;
    return nullptr;
  }
  return names;
}

FolderNames* FolderNames::ofNames(const char* const* names, int32_t count) {
  FolderNames* folder = new (std::nothrow) FolderNames;
  if (!folder) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (!folder->gather(names[i])) {
      delete folder;
      return nullptr;
    }
  }
  if (!folder->buildExactTable()) {
    delete folder;
    return nullptr;
  }
  return folder;
}

// The files matching the pattern, each behind the prefix; the folders that
// `descend` accepts go to `subfolders`.
FolderNames::Gathered FolderNames::gatherFolder(const char* pattern, const char* prefix, FolderNames* subfolders,
                                                bool (*descend)(const char* name)) {
  struct State {
    FolderNames* names;
    const char* prefix;
    FolderNames* subfolders;
    bool (*descend)(const char*);
    bool outOfMemory;
  } state{this, prefix, subfolders, descend, false};
  platform::ListResult result = platform::listFolderEntries(
      pattern,
      [](const platform::FolderEntry& entry, void* user) {
        State* listing = static_cast<State*>(user);
        bool gathered = true;
        // A link may lead out of the cache, as a file or as a folder.
        if (entry.attributes & platform::kAttributeDevice) return true;
        if (entry.attributes & platform::kAttributeDirectory) {
          if (listing->subfolders && strcmp(entry.name, ".") != 0 && strcmp(entry.name, "..") != 0 &&
              listing->descend(entry.name)) {
            gathered = listing->subfolders->gather(entry.name);
          }
        } else {
          char name[2 * kPathCapacity];
          copyBounded(name, listing->prefix, kPathCapacity);
          size_t length = strlen(name);
          copyBounded(name + length, entry.name, static_cast<int32_t>(sizeof name - length));
          gathered = listing->names->gather(name);
        }
        listing->outOfMemory = !gathered;
        return gathered;
      },
      &state);
  if (state.outOfMemory) return Gathered::OutOfMemory;
  return result == platform::ListResult::Failed ? Gathered::Unlisted : Gathered::Listed;
}

bool FolderNames::gather(const char* name) {
  if (filter_ && !filter_->keep(name, filter_->user)) return true;
  size_t length = strlen(name) + 1;
  if (length > static_cast<size_t>(INT32_MAX - textSize_)) return false;
  if (!growArray(&text_, textSize_, &textCapacity_, textSize_ + static_cast<int32_t>(length)) ||
      !growArray(&starts_, count_, &capacity_, count_ + 1)) {
    return false;
  }
  memcpy(text_ + textSize_, name, length);
  starts_[count_++] = textSize_;
  textSize_ += static_cast<int32_t>(length);
  return true;
}

// Open addressing, at most half full.
bool FolderNames::buildExactTable() {
  uint32_t size = 1024;
  while (size < static_cast<uint32_t>(count_) * 2 && size < (1u << 28)) size *= 2;
  if (static_cast<uint32_t>(count_) >= size) return false;
  exact_ = new (std::nothrow) ExactSlot[size];
  if (!exact_) return false;
  memset(exact_, 0, sizeof(ExactSlot) * size);
  exactMask_ = size - 1;
  // The slots are written in no order: each is asked for a few names ahead.
  constexpr int32_t kAhead = 16;
  uint32_t* slots = new (std::nothrow) uint32_t[count_ ? count_ : 1];
  if (!slots) return false;
  for (int32_t i = 0; i < count_; ++i) slots[i] = hashBytes(text_ + starts_[i]) & exactMask_;
  for (int32_t i = 0; i < count_; ++i) {
    if (i + kAhead < count_) __builtin_prefetch(&exact_[slots[i + kAhead]], 1);
    const char* name = text_ + starts_[i];
    uint32_t slot = slots[i];
    while (exact_[slot].start) slot = (slot + 1) & exactMask_;
    size_t length = strlen(name);
    memcpy(exact_[slot].head, name, length < sizeof exact_[slot].head ? length : sizeof exact_[slot].head);
    exact_[slot].start = length > sizeof exact_[slot].head ? -(starts_[i] + 1) : starts_[i] + 1;
  }
  delete[] slots;
  return true;
}

bool FolderNames::containsExactly(const char* name) const {
  ExactSlot wanted = {};
  size_t length = strlen(name);
  memcpy(wanted.head, name, length < sizeof wanted.head ? length : sizeof wanted.head);
  bool isLong = length > sizeof wanted.head;
  for (uint32_t slot = hashBytes(name) & exactMask_; exact_[slot].start; slot = (slot + 1) & exactMask_) {
    const ExactSlot& candidate = exact_[slot];
    if ((candidate.start < 0) != isLong || memcmp(candidate.head, wanted.head, sizeof wanted.head) != 0) continue;
    if (!isLong || strcmp(text_ - candidate.start - 1, name) == 0) return true;
  }
  return false;
}

void FolderNames::prefetch(const char* name) const {
  if (exact_) __builtin_prefetch(&exact_[hashBytes(name) & exactMask_]);
}

bool FolderNames::sort() {
  if (names_ || !count_) return true;
  const char** names = new (std::nothrow) const char*[count_];
  sampleCount_ = (count_ + kSampleStride - 1) / kSampleStride;
  samples_ = new (std::nothrow) const char*[sampleCount_];
  SortSlot* slots = new (std::nothrow) SortSlot[count_];
  SortSlot* spare = new (std::nothrow) SortSlot[count_];
  bool sorted = names && samples_ && slots && spare;
  if (sorted) {
    for (int32_t i = 0; i < count_; ++i) fillSlot(&slots[i], text_ + starts_[i]);
    const SortSlot* order = mergeSort(slots, spare, count_);
    for (int32_t i = 0; i < count_; ++i) names[i] = order[i].name;
    for (int32_t i = 0; i < sampleCount_; ++i) samples_[i] = names[i * kSampleStride];
    names_ = names;
  } else {
    delete[] names;
    delete[] samples_;
    samples_ = nullptr;
  }
  delete[] slots;
  delete[] spare;
  return sorted;
}

// The samples narrow the search to one stretch of kSampleStride names: the
// comparisons of a plain binary search, in memory that stays cached. The
// listed name that compares equal, or null.
const char* FolderNames::searchSorted(const char* name) const {
  bool found = false;
  int32_t after = searchNames(samples_, sampleCount_, name, &found);
  if (found) return samples_[after];
  if (after == 0) return nullptr;
  int32_t start = (after - 1) * kSampleStride;
  int32_t length = count_ - start < kSampleStride ? count_ - start : kSampleStride;
  int32_t at = searchNames(names_ + start, length, name, &found);
  return found ? names_[start + at] : nullptr;
}

// A name spelt exactly as listed compares equal to itself, so the hash
// table answers for it as the search would.
FolderNames::Lookup FolderNames::find(const char* name, const char** listed) {
  if (listed) *listed = nullptr;
  if (!count_) return Lookup::Absent;
  if (containsExactly(name)) {
    if (listed) *listed = name;
    return Lookup::Found;
  }
  if (!sort()) return Lookup::OutOfMemory;
  const char* match = searchSorted(name);
  if (listed) *listed = match;
  return match ? Lookup::Found : Lookup::Absent;
}

const char* FolderNames::spelling(const char* name) {
  if (!count_) return nullptr;
  if (containsExactly(name)) return name;
  return sort() ? searchSorted(name) : nullptr;
}
