#include "cache/type_list.h"

#include <string.h>

#include <new>

#include "base/grown_array.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kListRoom = 10;
constexpr ItemArray::Options kTexts{false, true, false};
constexpr uint32_t kFirstTableSize = 64;
constexpr int32_t kNotKept = INT32_MAX;

uint32_t hashBytes(const unsigned char* bytes, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

uint32_t exactTypeHash(const char* type) {
  uint32_t hash = 2166136261u;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(type); *c; ++c) hash = (hash ^ *c) * 16777619u;
  return hash;
}

}  // namespace

uint32_t foldedTypeHash(const char* type) {
  const unsigned char* fold = platform::collationFoldTable();
  if (fold) {
    uint32_t hash = 2166136261u;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(type); *c; ++c) {
      hash = (hash ^ fold[*c]) * 16777619u;
    }
    return hash;
  }
  // Where the collation is not a byte fold, its sort key stands for the
  // folded name: texts that compare equal have equal keys. Without a key
  // every such type shares one chain, which is slow but still finds it.
  char key[256];
  int32_t size = platform::collationKey(type, key, sizeof key);
  if (size <= 0) return 0;
  if (size <= static_cast<int32_t>(sizeof key)) return hashBytes(reinterpret_cast<unsigned char*>(key), size);
  char* longKey = new (std::nothrow) char[size];
  if (!longKey) return 0;
  uint32_t hash = platform::collationKey(type, longKey, size) == size
                      ? hashBytes(reinterpret_cast<unsigned char*>(longKey), size)
                      : 0;
  delete[] longKey;
  return hash;
}

TypeList::TypeList() : types_(nullptr, kListRoom, kListRoom, kTexts) {}

TypeList::~TypeList() {
  endReading();
  delete[] hashes_;
  delete[] waiting_;
  delete[] readTypes_;
  delete[] exact_;
  delete[] folded_;
}

const char* TypeList::nameOf(int32_t ref) const {
  return ref >= 0 ? types_.at(ref)->name() : waiting_[-1 - ref].item->name();
}

int32_t TypeList::probe(const Slot* table, uint32_t hash, const char* type, bool exact) const {
  if (!table) return kEmpty;
  for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
    const Slot& slot = table[i];
    if (slot.ref == kEmpty) return kEmpty;
    if (slot.hash != hash) continue;
    if (exact ? slot.name == type || strcmp(slot.name, type) == 0 : compareNoCase(slot.name, type) == 0) {
      return slot.ref;
    }
  }
}

void TypeList::insert(Slot* table, uint32_t hash, int32_t ref) {
  uint32_t i = hash & mask_;
  while (table[i].ref != kEmpty) i = (i + 1) & mask_;
  table[i] = Slot{hash, ref, nameOf(ref)};
}

// Puts every numbered type and every type still waiting into the tables
// anew, as they stand in the list and the waiting records.
void TypeList::rebuild() {
  if (!exact_) return;
  for (uint32_t i = 0; i <= mask_; ++i) exact_[i] = folded_[i] = Slot{0, kEmpty, nullptr};
  used_ = 0;
  for (int32_t n = 0; n < types_.count(); ++n) {
    insert(exact_, hashes_[n].exact, n);
    insert(folded_, hashes_[n].folded, n);
    ++used_;
  }
  for (int32_t w = 0; w < waitingCount_; ++w) {
    if (!waiting_[w].item || waiting_[w].number >= 0) continue;
    insert(exact_, waiting_[w].exactHash, -1 - w);
    insert(folded_, waiting_[w].foldedHash, -1 - w);
    ++used_;
  }
}

// Room in the tables for one more type, keeping them at most half full.
bool TypeList::makeRoom() {
  uint32_t size = exact_ ? mask_ + 1 : 0;
  if (static_cast<uint32_t>(used_ + 1) * 2 <= size) return true;
  uint32_t grown = size ? size * 2 : kFirstTableSize;
  if (grown > (1u << 30)) return false;
  Slot* exact = new (std::nothrow) Slot[grown];
  Slot* folded = new (std::nothrow) Slot[grown];
  if (!exact || !folded) {
    delete[] exact;
    delete[] folded;
    return false;
  }
  delete[] exact_;
  delete[] folded_;
  exact_ = exact;
  folded_ = folded;
  mask_ = grown - 1;
  rebuild();
  return true;
}

// Room in the list and the hashes for `more` types and every waiting one,
// so that numbering the waiting types cannot fail.
bool TypeList::reserveNumbers(int32_t more) {
  int32_t room = types_.count() + waitingCount_ + more;
  // The list takes exactly the room asked for: it is asked for in doubling
  // steps, as the hashes grow.
  if (room > types_.capacity() && !types_.reserve(room > INT32_MAX / 2 ? room : 2 * room)) return false;
  return growArray(&hashes_, types_.count(), &hashCapacity_, room);
}

bool TypeList::addNumbered(const char* type, uint32_t exactHash, uint32_t foldedHash, Type* found) {
  int32_t number = types_.count();
  if (!makeRoom() || !reserveNumbers(1) || types_.addText(type) != number) return false;
  hashes_[number] = Hashes{exactHash, foldedHash};
  insert(exact_, exactHash, number);
  insert(folded_, foldedHash, number);
  ++used_;
  *found = Type{types_.at(number)->name(), number};
  return true;
}

// The list and the hashes had room for every waiting type.
void TypeList::appendWaiting(Waiting* waiting) {
  waiting->number = types_.insertAt(types_.count(), waiting->item);
  hashes_[waiting->number] = Hashes{waiting->exactHash, waiting->foldedHash};
}

// A document of the reading with the waiting type: its provisional number.
bool TypeList::readWaiting(int32_t index, Type* found) {
  if (!growArray(&readTypes_, readCount_, &readCapacity_, readCount_ + 1)) return false;
  readTypes_[readCount_] = index;
  *found = Type{waiting_[index].item->name(), -1 - readCount_++};
  return true;
}

bool TypeList::addWaiting(const char* type, uint32_t exactHash, uint32_t foldedHash, Type* found) {
  if (!makeRoom() || !reserveNumbers(1) || !growArray(&waiting_, waitingCount_, &waitingCapacity_, waitingCount_ + 1) ||
      !growArray(&readTypes_, readCount_, &readCapacity_, readCount_ + 1)) {
    return false;
  }
  NamedItem* item = new (std::nothrow) NamedItem(type);
  if (!item || item->status() != 0) {
    delete item;
    return false;
  }
  int32_t index = waitingCount_++;
  waiting_[index] = Waiting{item, exactHash, foldedHash, kNotKept, -1};
  insert(exact_, exactHash, -1 - index);
  insert(folded_, foldedHash, -1 - index);
  ++used_;
  return readWaiting(index, found);
}

bool TypeList::find(const char* type, Numbering numbering, Type* found) {
  if (!type) type = "";
  uint32_t exactHash = exactTypeHash(type);
  uint32_t foldedHash = 0;
  int32_t ref = probe(exact_, exactHash, type, true);
  if (ref == kEmpty) {
    foldedHash = foldedTypeHash(type);
    ref = probe(folded_, foldedHash, type, false);
  }
  if (ref == kEmpty) {
    return numbering == Numbering::AtOnce ? addNumbered(type, exactHash, foldedHash, found)
                                          : addWaiting(type, exactHash, foldedHash, found);
  }
  if (ref < 0) {
    Waiting& waiting = waiting_[-1 - ref];
    if (waiting.number < 0 && numbering == Numbering::AtOnce) appendWaiting(&waiting);
    if (waiting.number < 0) return readWaiting(-1 - ref, found);
    *found = Type{waiting.item->name(), waiting.number};
    return true;
  }
  *found = Type{types_.at(ref)->name(), ref};
  return true;
}

void TypeList::noteKept(int32_t provisional) {
  if (provisional >= 0) return;
  int32_t order = -1 - provisional;
  Waiting& waiting = waiting_[readTypes_[order]];
  if (order < waiting.firstKept) waiting.firstKept = order;
}

void TypeList::numberWaitingTypes() {
  // In the order read, each type at its first kept document.
  for (int32_t order = 0; order < readCount_; ++order) {
    Waiting& waiting = waiting_[readTypes_[order]];
    if (waiting.number < 0 && waiting.firstKept == order) appendWaiting(&waiting);
  }
  for (int32_t w = 0; w < waitingCount_; ++w) {
    if (waiting_[w].number >= 0 || waiting_[w].firstKept != kNotKept) continue;
    delete waiting_[w].item;
    waiting_[w].item = nullptr;
  }
  rebuild();
}

int32_t TypeList::settledNumber(int32_t provisional) const {
  return provisional >= 0 ? provisional : waiting_[readTypes_[-1 - provisional]].number;
}

void TypeList::endReading() {
  bool forgot = false;
  for (int32_t w = 0; w < waitingCount_; ++w) {
    if (waiting_[w].item && waiting_[w].number < 0) {
      delete waiting_[w].item;
      forgot = true;
    }
  }
  waitingCount_ = 0;
  readCount_ = 0;
  if (forgot) rebuild();
}
