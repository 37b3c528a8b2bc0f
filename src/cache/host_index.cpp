/*
 * An open-addressing hash table with linear probing that maps the bytes of a name to its domain.
 * add() makes room through grow() before it probes, and find() walks the same sequence until it
 * meets a match or a free slot. Single entries are never removed, so no gap can cut a probe run
 * short; clear() drops the whole table.
 */
#include "cache/host_index.h"

#include <new>
#include <string.h>

#include "cache/domain.h"

namespace {

uint32_t hashOf(const char* text, size_t length) {
  uint32_t hash = 2166136261u;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

}  // namespace

HostIndex::~HostIndex() { delete[] slots_; }

Domain* HostIndex::find(const char* host) const { return find(host, strlen(host)); }

Domain* HostIndex::find(const char* host, size_t length) const {
  // Also covers the index without slots, where capacity_ - 1 would wrap to all ones and slots_ is
  // null.
  if (count_ == 0) return nullptr;
  uint32_t hash = hashOf(host, length);
  for (uint32_t i = hash & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.domain) return nullptr;
    if (slot.hash == hash && slot.length == length && memcmp(slot.name, host, length) == 0) return slot.domain;
  }
}

bool HostIndex::grow() {
  uint32_t capacity = capacity_ ? capacity_ * 2 : 64;
  Slot* slots = new (std::nothrow) Slot[capacity]();
  if (!slots) return false;
  for (uint32_t i = 0; i < capacity_; ++i) {
    if (!slots_[i].domain) continue;
    // The kept hash gives the new place without reading the name again: hash 70 starts at slot 6
    // of 64, but at slot 70 of 128.
    uint32_t j = slots_[i].hash & (capacity - 1);
    while (slots[j].domain) j = (j + 1) & (capacity - 1);
    slots[j] = slots_[i];
  }
  delete[] slots_;
  slots_ = slots;
  capacity_ = capacity;
  return true;
}

bool HostIndex::add(Domain* domain) {
  // At most half full, so that probes stay short and a free slot always ends
  // a search.
  if ((count_ + 1) * 2 > capacity_ && !grow()) return false;
  const char* name = domain->name();
  size_t length = strlen(name);
  if (length > UINT32_MAX) return false;
  uint32_t hash = hashOf(name, length);
  uint32_t i = hash & (capacity_ - 1);
  while (slots_[i].domain) i = (i + 1) & (capacity_ - 1);
  slots_[i] = Slot{hash, static_cast<uint32_t>(length), name, domain};
  ++count_;
  return true;
}

void HostIndex::clear() {
  delete[] slots_;
  slots_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}
