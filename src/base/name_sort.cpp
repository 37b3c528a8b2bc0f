#include "base/name_sort.h"

#include <string.h>

#include <algorithm>
#include <new>

#include "platform/platform.h"

namespace {

// A name lowered into the key block, with eight of its bytes as a number
// that orders as those bytes do, and its place in the list, which orders
// equal names as the stable sort must.
struct LoweredName {
  uint64_t head;
  const char* key;
  NamedItem* item;
  int32_t order;
};

uint64_t headOf(const char* text) {
  uint64_t head = 0;
  int shift = 56;
  for (; shift >= 0 && *text; shift -= 8) head |= static_cast<uint64_t>(static_cast<unsigned char>(*text++)) << shift;
  return head;
}

// Past this depth a run of names still alike is sorted by comparing texts,
// which bounds the recursion.
constexpr size_t kDeepestHead = 1024;

// Sorts names that agree on their first `depth` bytes by the next eight,
// then each run still alike by the eight after those: the comparisons read
// the entries, which lie together, and not the texts, which do not. True
// when two names are equal.
bool sortByHeads(LoweredName* names, int32_t count, size_t depth) {
  if (depth > kDeepestHead) {
    std::sort(names, names + count, [depth](const LoweredName& a, const LoweredName& b) {
      int c = strcmp(a.key + depth, b.key + depth);
      return c != 0 ? c < 0 : a.order < b.order;
    });
    for (int32_t i = 1; i < count; ++i) {
      if (strcmp(names[i - 1].key + depth, names[i].key + depth) == 0) return true;
    }
    return false;
  }
  for (int32_t i = 0; i < count; ++i) names[i].head = headOf(names[i].key + depth);
  std::sort(names, names + count, [](const LoweredName& a, const LoweredName& b) {
    return a.head != b.head ? a.head < b.head : a.order < b.order;
  });
  bool equalNames = false;
  for (int32_t start = 0; start < count;) {
    int32_t end = start + 1;
    while (end < count && names[end].head == names[start].head) ++end;
    if (end - start > 1) {
      // A NUL in the head: the names of the run all ended there, alike.
      if ((names[start].head & 0xFF) == 0) {
        equalNames = true;
      } else if (sortByHeads(names + start, end - start, depth + 8)) {
        equalNames = true;
      }
    }
    start = end;
  }
  return equalNames;
}

// Writes the sort key of a name into [key, key + room): the name lowered
// through the fold table, or the system's collation key. The key's size
// with its NUL, written only when it fits; 0 when there is no key.
int64_t makeSortKey(const char* name, const unsigned char* lower, char* key, size_t room) {
  if (!lower) {
    int32_t capacity = room > INT32_MAX ? INT32_MAX : static_cast<int32_t>(room);
    return platform::collationKey(name, key, capacity);
  }
  size_t length = strlen(name);
  if (length + 1 <= room) {
    for (size_t j = 0; j < length; ++j) key[j] = static_cast<char>(lower[static_cast<unsigned char>(name[j])]);
    key[length] = 0;
  }
  return static_cast<int64_t>(length) + 1;
}

}  // namespace

NameSortResult sortItemsByName(NamedItem** items, int32_t count, NameComparison compare, const void* user) {
  if (count < 2) return NameSortResult::Sorted;
  const unsigned char* lower = platform::collationFoldTable();
  LoweredName* entries = new (std::nothrow) LoweredName[count];
  size_t capacity = static_cast<size_t>(count) * (lower ? 48 : 128);
  char* keys = entries ? new (std::nothrow) char[capacity] : nullptr;
  // Items lie where they were made, seldom in their order here: each name is
  // asked for ahead, its item a little earlier, so that the waits overlap.
  // The names are read once, their keys written into a block that grows as
  // needed; where each key begins is kept in its head until the block stays
  // put.
  constexpr int32_t kItemsAhead = 16;
  constexpr int32_t kNamesAhead = 8;
  size_t used = 0;
  for (int32_t i = 0; keys && i < count; ++i) {
    if (i + kItemsAhead < count) __builtin_prefetch(items[i + kItemsAhead]);
    if (i + kNamesAhead < count) __builtin_prefetch(items[i + kNamesAhead]->name());
    const char* name = items[i]->name();
    int64_t size = makeSortKey(name, lower, keys + used, capacity - used);
    if (size > 0 && static_cast<size_t>(size) > capacity - used) {
      size_t grown = capacity;
      while (static_cast<size_t>(size) > grown - used && grown <= SIZE_MAX / 2) grown *= 2;
      char* bigger = static_cast<size_t>(size) <= grown - used ? new (std::nothrow) char[grown] : nullptr;
      if (bigger) memcpy(bigger, keys, used);
      delete[] keys;
      keys = bigger;
      capacity = grown;
      if (keys) size = makeSortKey(name, lower, keys + used, capacity - used);
    }
    if (!keys || size <= 0 || static_cast<size_t>(size) > capacity - used) {
      delete[] keys;
      keys = nullptr;
      break;
    }
    entries[i] = LoweredName{used, nullptr, items[i], i};
    used += static_cast<size_t>(size);
  }
  if (!keys) {
    delete[] entries;
    return NameSortResult::NotSorted;
  }
  size_t shared = SIZE_MAX;
  for (int32_t i = 0; i < count; ++i) {
    entries[i].key = keys + entries[i].head;
    size_t same = 0;
    while (same < shared && entries[i].key[same] && entries[i].key[same] == keys[same]) ++same;
    shared = same;
  }
  // Unsigned bytes of the keys: the order of the collation where the keys
  // are lowered names.
  bool equalNames = sortByHeads(entries, count, shared);
  for (int32_t i = 0; i < count; ++i) items[i] = entries[i].item;
  if (!lower) {
    // The system's keys are only trusted as far as its comparison agrees,
    // pair by pair: equal names in their first order, the others ascending.
    // Otherwise the items go back to their first order.
    equalNames = false;
    bool agrees = true;
    for (int32_t i = 1; i < count && agrees; ++i) {
      int c = compare(items[i - 1], items[i], user);
      if (c == 0) equalNames = true;
      agrees = c < 0 || (c == 0 && entries[i - 1].order < entries[i].order);
    }
    if (!agrees) {
      for (int32_t i = 0; i < count; ++i) items[entries[i].order] = entries[i].item;
      delete[] entries;
      delete[] keys;
      return NameSortResult::NotSorted;
    }
  }
  delete[] entries;
  delete[] keys;
  return equalNames ? NameSortResult::SortedWithEqualNames : NameSortResult::Sorted;
}
