// Counting the first hosts of an index in the store's order, within a
// budget of entries: what one part of a part-by-part export takes.
#pragma once

#include <stdint.h>

#include "base/item_array.h"

// The first hosts in the store's order above a bound, with their entries,
// as long as they are at most the budget (or one host, however many its
// entries): a host beyond is left out, and so is every host after it.
// Hosts new to the count wait unsorted and are settled in bulk, so that an
// index in any order costs O(n log n), where keeping them sorted one by one
// cost the square of the budget on an index in falling order.
class HostCounter {
 public:
  explicit HostCounter(int32_t budget);
  ~HostCounter();
  HostCounter(const HostCounter&) = delete;
  HostCounter& operator=(const HostCounter&) = delete;

  void add(const char* host);

  bool failed() const { return failed_; }
  // Every host added, counted or not.
  int64_t seen() const { return seen_; }
  // The entries of the hosts counted.
  int32_t entries();
  // The last host counted, or null when none.
  const NamedItem* last();
  // How an item named by a host compares with a host: as the store's root
  // orders its domains.
  int compare(const NamedItem* item, const char* host) const { return hosts_->compareKey(item, host); }

 private:
  void settle();

  int32_t budget_;
  ItemArray* hosts_;    // sorted, settled
  ItemArray* waiting_;  // new hosts since, unsorted
  NamedItem* cap_ = nullptr;  // the first host left out: none from it on
  int32_t entries_ = 0;
  int64_t seen_ = 0;
  bool failed_ = false;
};
