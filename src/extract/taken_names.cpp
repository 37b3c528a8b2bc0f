/*
 * Keeps an array of entries and an array of keys whose texts lead to an entry by its index, so
 * that a long and a short name can share one. A hash table finds the keys. ofFolder fills all this
 * from the folder's listing; afterwards a name made by uniqueName counts as taken only once claim
 * has added it.
 */
#include "extract/taken_names.h"

#include <string.h>

#include <new>

#include "base/grown_array.h"
#include "base/named_item.h"
#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

char* copyOf(const char* text) {
  size_t length = strlen(text) + 1;
  char* copy = new (std::nothrow) char[length];
  if (copy) memcpy(copy, text, length);
  return copy;
}

// The loop stops where the shorter text ends; the last test holds only when both ended, so "a" and
// "ab" differ.
bool sameFolded(const char* a, const char* b) {
  const unsigned char* lower = platform::lowerCaseTable();
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (; *x && *y; ++x, ++y) {
    if (lower[*x] != lower[*y]) return false;
  }
  return *x == *y;
}

}  // namespace

// An entry's name is not deleted with it: it points at its key's text, which the second loop
// frees.
TakenNames::~TakenNames() {
  for (int32_t i = 0; i < entryCount_; ++i) {
    delete[] entries_[i]->counterBase;
    delete entries_[i];
  }
  for (int32_t i = 0; i < keyCount_; ++i) delete[] keys_[i].text;
  delete[] entries_;
  delete[] keys_;
  delete[] table_;
}

// Folds by the same table as sameFolded: names that differ only in case must hash alike, or
// findKey would miss them.
uint32_t TakenNames::hashOf(const char* text) {
  const unsigned char* lower = platform::lowerCaseTable();
  uint32_t hash = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    hash = (hash ^ lower[*c]) * 16777619u;
  }
  return hash;
}

TakenNames* TakenNames::ofFolder(const char* pattern, bool* unlisted) {
  if (unlisted) *unlisted = false;
  TakenNames* names = new (std::nothrow) TakenNames;
  if (!names) return nullptr;
  platform::ListResult result = platform::listFolderEntries(
      pattern,
      [](const platform::FolderEntry& entry, void* user) {
        TakenNames* taken = static_cast<TakenNames*>(user);
        Entry* listed = taken->claim(entry.name);
        if (!listed) return false;
        // claim marks the entry as handed out by the job; a listed one was not.
        listed->flags = 0;
        // A short name that already finds an entry, such as one equal to the long name, gets no
        // second key.
        if (entry.shortName && !taken->find(entry.shortName) && !taken->addOtherName(listed->name, entry.shortName)) {
          return false;
        }
        return true;
      },
      names);
  if (result == platform::ListResult::Failed || names->outOfMemory_) {
    if (unlisted) *unlisted = !names->outOfMemory_;
    delete names;
    return nullptr;
  }
  return names;
}

int32_t TakenNames::findKey(const char* text, uint32_t hash) const {
  if (!table_) return -1;
  for (uint32_t slot = hash & tableMask_; table_[slot]; slot = (slot + 1) & tableMask_) {
    const Key& key = keys_[table_[slot] - 1];
    if (key.hash == hash && sameFolded(key.text, text)) return table_[slot] - 1;
  }
  return -1;
}

TakenNames::Entry* TakenNames::find(const char* name) const {
  int32_t key = findKey(name, hashOf(name));
  return key < 0 ? nullptr : entries_[keys_[key].entry];
}

// Open addressing, at most half full.
bool TakenNames::growTable() {
  uint32_t size = tableMask_ ? (tableMask_ + 1) * 2 : 1024;
  if (size > (1u << 28)) return false;
  int32_t* table = new (std::nothrow) int32_t[size];
  if (!table) return false;
  memset(table, 0, sizeof(int32_t) * size);
  for (int32_t i = 0; i < keyCount_; ++i) {
    uint32_t slot = keys_[i].hash & (size - 1);
    while (table[slot]) slot = (slot + 1) & (size - 1);
    table[slot] = i + 1;
  }
  delete[] table_;
  table_ = table;
  tableMask_ = size - 1;
  return true;
}

int32_t TakenNames::addKey(const char* text, int32_t entry) {
  // The 513th key, 513 * 2 = 1026 > 1024, doubles the table. All that can fail comes before the
  // key is stored, so a failure leaves the keys as they were.
  if ((!table_ || static_cast<uint32_t>(keyCount_ + 1) * 2 > tableMask_ + 1) && !growTable()) return -1;
  if (!growArray(&keys_, keyCount_, &keyCapacity_, keyCount_ + 1)) return -1;
  char* copy = copyOf(text);
  if (!copy) return -1;
  uint32_t hash = hashOf(text);
  keys_[keyCount_] = Key{copy, entry, hash};
  uint32_t slot = hash & tableMask_;
  while (table_[slot]) slot = (slot + 1) & tableMask_;
  table_[slot] = ++keyCount_;
  return keyCount_ - 1;
}

TakenNames::Entry* TakenNames::claim(const char* name) {
  Entry* entry = nullptr;
  if (growArray(&entries_, entryCount_, &entryCapacity_, entryCount_ + 1)) {
    entry = new (std::nothrow) Entry{nullptr, item_flags::kClaimed, nullptr, false, 0, 1};
  }
  // The key gets the index the entry is about to have; entryCount_ rises only once both exist.
  int32_t key = entry ? addKey(name, entryCount_) : -1;
  if (key < 0) {
    delete entry;
    outOfMemory_ = true;
    return nullptr;
  }
  entry->name = keys_[key].text;
  entries_[entryCount_++] = entry;
  return entry;
}

bool TakenNames::addOtherName(const char* name, const char* otherName) {
  int32_t key = findKey(name, hashOf(name));
  if (key < 0) return false;
  if (addKey(otherName, keys_[key].entry) >= 0) return true;
  outOfMemory_ = true;
  return false;
}

bool TakenNames::uniqueName(const char* name, bool shortForm, char* out, int32_t capacity) {
  if (capacity <= 0) return false;
  if (capacity > kUniqueNameRoom) capacity = kUniqueNameRoom;
  Entry* memo = find(name);
  // One entry can be found by its long name, its short name or another case, and the counter names
  // depend on the spelling given, so the base is compared byte for byte.
  bool remembered = memo && memo->counterBase && strcmp(memo->counterBase, name) == 0 &&
                    memo->counterShortForm == shortForm && memo->counterCapacity == capacity;
  unsigned counter = remembered ? memo->nextCounter : 1;
  // With counters 1 to 4 taken, 5 is chosen and kept; once that name is claimed, the next call
  // starts at 5 and goes on to 6.
  for (;; ++counter) {
    counterName(name, counter, shortForm, out, capacity);
    if (!find(out)) break;
  }
  if (!memo) return true;
  if (!remembered) {
    // Copied before the old base goes, so that a failed copy leaves the earlier memo whole.
    char* base = copyOf(name);
    if (!base) return true;  // counting from 1 again next time costs time only
    delete[] memo->counterBase;
    memo->counterBase = base;
    memo->counterShortForm = shortForm;
    memo->counterCapacity = capacity;
  }
  // The name made is free now but not yet claimed: the next call begins at it.
  memo->nextCounter = counter;
  return true;
}
