#include "extract/folder_names.h"

#include <new>
#include <string.h>

#include "platform/platform.h"

namespace {

// Grows an array of `capacity` elements, doubling, to hold at least
// `needed`; false when no memory could be had (the array stays as it was).
template <typename T>
bool growArray(T** array, int32_t used, int32_t* capacity, int32_t needed) {
  if (needed <= *capacity) return true;
  int32_t grown = *capacity ? *capacity : 256;
  while (grown < needed) {
    if (grown > INT32_MAX / 2) return false;
    grown *= 2;
  }
  T* bigger = new (std::nothrow) T[grown];
  if (!bigger) return false;
  if (used) memcpy(bigger, *array, sizeof(T) * used);
  delete[] *array;
  *array = bigger;
  *capacity = grown;
  return true;
}

// What the sort moves around: short names (cache file names are 12 bytes)
// travel inside the slot, so that the merge passes read memory in order
// instead of chasing every name across the block.
struct SortSlot {
  char inline_[16];
  const char* name;  // the whole name: inline_ or the block
};

void fillSlot(SortSlot* slot, const char* name) {
  size_t length = strlen(name);
  if (length < sizeof slot->inline_) {
    memcpy(slot->inline_, name, length + 1);
    slot->name = nullptr;
  } else {
    slot->inline_[0] = 0;
    slot->name = name;
  }
}

const char* slotName(const SortSlot& slot) { return slot.name ? slot.name : slot.inline_; }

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
        bool rightFirst = platform::compareTextNoCase(slotName(slots[right]), slotName(slots[left])) < 0;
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

uint32_t hashBytes(const char* text) {
  uint32_t hash = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) hash = (hash ^ *c) * 16777619u;
  return hash;
}

struct ListingState {
  FolderNames* names;
  uint32_t excluded;
};

}  // namespace

FolderNames::~FolderNames() {
  delete[] text_;
  delete[] starts_;
  delete[] names_;
  delete[] samples_;
  delete[] exact_;
}

bool FolderNames::gather(const char* name) {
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

// Sorts, then lays the names out again in sorted order, so that the last
// steps of a binary search stay within a few cache lines, and keeps every
// kSampleStride-th name in a small table of its own for the first steps.
bool FolderNames::sort() {
  if (!count_) return true;
  SortSlot* slots = new (std::nothrow) SortSlot[count_];
  SortSlot* spare = new (std::nothrow) SortSlot[count_];
  char* sortedText = new (std::nothrow) char[textSize_];
  names_ = new (std::nothrow) const char*[count_];
  sampleCount_ = (count_ + kSampleStride - 1) / kSampleStride;
  samples_ = new (std::nothrow) const char*[sampleCount_];
  bool sorted = slots && spare && sortedText && names_ && samples_;
  if (sorted) {
    for (int32_t i = 0; i < count_; ++i) fillSlot(&slots[i], text_ + starts_[i]);
    const SortSlot* order = mergeSort(slots, spare, count_);
    char* next = sortedText;
    for (int32_t i = 0; i < count_; ++i) {
      const char* name = slotName(order[i]);
      size_t length = strlen(name) + 1;
      memcpy(next, name, length);
      names_[i] = next;
      next += length;
    }
    for (int32_t i = 0; i < sampleCount_; ++i) samples_[i] = names_[i * kSampleStride];
    buildExactTable();
    delete[] text_;
    text_ = sortedText;
    sortedText = nullptr;
  }
  delete[] sortedText;
  delete[] slots;
  delete[] spare;
  delete[] starts_;
  starts_ = nullptr;
  return sorted;
}

// An open-addressing table of the names byte for byte. A name spelt exactly
// as on disk (the usual case: the browser wrote both) compares equal to
// itself, so finding it there answers as the binary search would; the
// others go on to the search. Without memory for the table every name does.
void FolderNames::buildExactTable() {
  exactMask_ = 0;
  uint32_t size = 1024;
  while (size < static_cast<uint32_t>(count_) * 2 && size < (1u << 30)) size *= 2;
  exact_ = new (std::nothrow) int32_t[size];
  if (!exact_) return;
  memset(exact_, 0, sizeof(int32_t) * size);
  exactMask_ = size - 1;
  for (int32_t i = 0; i < count_; ++i) {
    uint32_t slot = hashBytes(names_[i]) & exactMask_;
    while (exact_[slot]) slot = (slot + 1) & exactMask_;
    exact_[slot] = i + 1;
  }
}

bool FolderNames::containsExactly(const char* name) const {
  if (!exact_) return false;
  for (uint32_t slot = hashBytes(name) & exactMask_; exact_[slot]; slot = (slot + 1) & exactMask_) {
    if (strcmp(names_[exact_[slot] - 1], name) == 0) return true;
  }
  return false;
}

// The samples narrow the search to one stretch of kSampleStride names; the
// same comparisons a plain binary search makes, in memory that stays cached.
bool FolderNames::contains(const char* name) const {
  if (!count_) return false;
  if (containsExactly(name)) return true;
  bool found = false;
  int32_t after = searchNames(samples_, sampleCount_, name, &found);
  if (found) return true;
  if (after == 0) return false;
  int32_t start = (after - 1) * kSampleStride;
  int32_t length = count_ - start < kSampleStride ? count_ - start : kSampleStride;
  searchNames(names_ + start, length, name, &found);
  return found;
}

FolderNames* FolderNames::list(const char* pattern, uint32_t excludedAttributes) {
  FolderNames* names = new (std::nothrow) FolderNames;
  if (!names) return nullptr;
  ListingState state{names, excludedAttributes};
  platform::ListResult result = platform::listFolderEntries(
      pattern ? pattern : "*.*",
      [](const platform::FolderEntry& entry, void* user) {
        ListingState* listing = static_cast<ListingState*>(user);
        return (entry.attributes & listing->excluded) != 0 || listing->names->gather(entry.name);
      },
      &state);
  if (result == platform::ListResult::Failed || !names->sort()) {
    delete names;
    return nullptr;
  }
  return names;
}
