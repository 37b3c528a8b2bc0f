/*
 * Keeps an open-addressing hash table over a domain pointer and a key's exact bytes. Both remember
 * and find start at the slot given by the hash's low bits and step forward, wrapping, to the first
 * free slot. Nothing is removed before the destructor, so a free slot proves the key absent.
 */
#include "extract/resolved_links.h"

#include <string.h>

#include <new>

namespace {

uint32_t hashOf(const Domain* domain, const char* key, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
  uintptr_t where = reinterpret_cast<uintptr_t>(domain);
  hash ^= static_cast<uint32_t>(where ^ (where >> 16));
  return hash * 16777619u;
}

}  // namespace

ResolvedLinks::~ResolvedLinks() {
  for (uint32_t i = 0; i < capacity_; ++i) delete[] slots_[i].key;
  delete[] slots_;
}

bool ResolvedLinks::find(const Domain* domain, const char* key, size_t length, SaveItem** item) const {
  // Without a table the mask below would be 0 - 1, all ones, over no slots.
  if (!capacity_) return false;
  uint32_t hash = hashOf(domain, key, length);
  for (uint32_t at = hash & (capacity_ - 1);; at = (at + 1) & (capacity_ - 1)) {
    const Slot& slot = slots_[at];
    if (!slot.key) return false;
    if (slot.hash == hash && slot.domain == domain && slot.length == length && memcmp(slot.key, key, length) == 0) {
      *item = slot.item;
      return true;
    }
  }
}

// Kept at most half full, so that a search soon meets a free slot.
bool ResolvedLinks::grow() {
  uint32_t capacity = capacity_ ? capacity_ * 2 : 256;
  // Doubling 2^31 wraps to 0, which would leave no slot.
  if (capacity < capacity_) return false;
  Slot* slots = new (std::nothrow) Slot[capacity];
  if (!slots) return false;
  for (uint32_t i = 0; i < capacity; ++i) slots[i] = Slot{0, 0, nullptr, nullptr, nullptr};
  for (uint32_t i = 0; i < capacity_; ++i) {
    if (!slots_[i].key) continue;
    uint32_t at = slots_[i].hash & (capacity - 1);
    while (slots[at].key) at = (at + 1) & (capacity - 1);
    // The key's pointer moves along, so only the old array is deleted.
    slots[at] = slots_[i];
  }
  delete[] slots_;
  slots_ = slots;
  capacity_ = capacity;
  return true;
}

void ResolvedLinks::remember(const Domain* domain, const char* key, size_t length, SaveItem* item) {
  // The 129th key, (128 + 1) * 2 = 258 > 256, first makes 512 slots; the free half is what ends
  // the probing loops.
  if (length > UINT32_MAX || ((used_ + 1) * 2 > capacity_ && !grow())) return;
  // An empty key gets a byte too: a non-null key marks the slot as used.
  char* copy = new (std::nothrow) char[length ? length : 1];
  if (!copy) return;
  memcpy(copy, key, length);
  uint32_t hash = hashOf(domain, key, length);
  uint32_t at = hash & (capacity_ - 1);
  while (slots_[at].key) at = (at + 1) & (capacity_ - 1);
  slots_[at] = Slot{hash, static_cast<uint32_t>(length), domain, copy, item};
  ++used_;
}
