/*
 * Counts list items per document in an open-addressing hash table keyed by the document's address.
 * Additions and removals both go through find, which probes one slot at a time from the hashed
 * position; a removal leaves its slot marked used, so later probes still go past it. Growth
 * rebuilds the table without the vacated slots. After a failed allocation, additions and removals
 * are ignored until clear starts afresh.
 */
#include "views/listed_documents.h"

#include <new>

namespace {

constexpr int32_t kFirstCapacity = 64;

uint32_t hashOf(const Document* document) {
  uintptr_t bits = reinterpret_cast<uintptr_t>(document);
  // Objects are aligned: the low bits carry nothing.
  return static_cast<uint32_t>((bits >> 4) * 2654435761u);
}

}  // namespace

ListedDocuments::~ListedDocuments() { delete[] slots_; }

// Gives the document's own slot, or else the place to put it: the first vacated slot on the path
// or the unused one that ended it. Callers must compare slot->document themselves.
ListedDocuments::Slot* ListedDocuments::find(const Document* document) const {
  if (capacity_ == 0) return nullptr;
  uint32_t mask = static_cast<uint32_t>(capacity_ - 1);
  Slot* vacated = nullptr;
  for (uint32_t i = hashOf(document) & mask, probes = 0; probes < static_cast<uint32_t>(capacity_);
       i = (i + 1) & mask, ++probes) {
    Slot* slot = &slots_[i];
    if (!slot->used) return vacated ? vacated : slot;
    if (slot->document == document) return slot;
    if (slot->items == 0 && !vacated) vacated = slot;
  }
  return vacated;
}

bool ListedDocuments::grow() {
  // Sized by the documents still held, so that slots vacated by removals
  // are given back rather than doubling the table.
  int32_t live = 0;
  for (int32_t i = 0; i < capacity_; ++i) live += slots_[i].items > 0;
  // The capacity stays a power of two for find's mask. With 32 live documents, 33 * 4 = 132 makes
  // 64 double to 256.
  int32_t capacity = kFirstCapacity;
  while ((live + 1) * 4 > capacity) capacity *= 2;
  Slot* slots = new (std::nothrow) Slot[capacity]();
  if (!slots) return false;
  Slot* old = slots_;
  int32_t oldCapacity = capacity_;
  slots_ = slots;
  capacity_ = capacity;
  used_ = 0;
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].items == 0) continue;
    Slot* slot = find(old[i].document);
    *slot = old[i];
    ++used_;
  }
  delete[] old;
  return true;
}

void ListedDocuments::add(const Document* document) {
  if (!complete_) return;
  // At most half of the slots ever taken, so that searches stay short.
  if ((used_ + 1) * 2 > capacity_ && !grow()) {
    complete_ = false;
    return;
  }
  Slot* slot = find(document);
  if (slot->items == 0 || slot->document != document) {
    // A reused vacated slot is already counted in used_; counting it again would bring on growth
    // too early.
    if (!slot->used) ++used_;
    *slot = Slot{document, 0, true};
  }
  ++slot->items;
  ++count_;
}

void ListedDocuments::remove(const Document* document) {
  if (!complete_) return;
  Slot* slot = find(document);
  if (!slot || slot->document != document || slot->items == 0) return;
  --slot->items;
  --count_;
}

void ListedDocuments::clear() {
  delete[] slots_;
  slots_ = nullptr;
  capacity_ = 0;
  used_ = 0;
  count_ = 0;
  complete_ = true;
}
