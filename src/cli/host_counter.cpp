#include "cli/host_counter.h"

#include <new>

namespace {

struct CountedHost : NamedItem {
  explicit CountedHost(const char* host) : NamedItem(host) {}
  int32_t entries = 1;
};

constexpr ItemArray::Options kSortedHosts{true, false, false};

void deleteEvery(ItemArray* hosts) {
  if (!hosts) return;
  for (NamedItem* host : *hosts) delete host;
  hosts->removeAll();
  delete hosts;
}

}  // namespace

HostCounter::HostCounter(int32_t budget)
    : budget_(budget > 0 ? budget : 1),
      hosts_(new (std::nothrow) ItemArray(nullptr, 64, 64, kSortedHosts)),
      waiting_(new (std::nothrow) ItemArray(nullptr, 64, 64, kSortedHosts)) {
  if (!hosts_ || !waiting_ || hosts_->status() != 0 || waiting_->status() != 0) failed_ = true;
}

HostCounter::~HostCounter() {
  deleteEvery(hosts_);
  deleteEvery(waiting_);
  delete cap_;
}

void HostCounter::add(const char* host) {
  ++seen_;
  if (failed_ || (cap_ && compare(cap_, host) <= 0)) return;
  int32_t index;
  if (hosts_->findKey(host, &index)) {
    static_cast<CountedHost*>(hosts_->at(index))->entries++;
  } else {
    CountedHost* counted = new (std::nothrow) CountedHost(host);
    if (!counted || counted->status() != 0 || waiting_->insertAt(waiting_->count(), counted) < 0) {
      delete counted;
      failed_ = true;
      return;
    }
  }
  ++entries_;
  if (waiting_->count() >= budget_) settle();
}

int32_t HostCounter::entries() {
  settle();
  return entries_;
}

const NamedItem* HostCounter::last() {
  settle();
  return hosts_->count() ? hosts_->at(hosts_->count() - 1) : nullptr;
}

// Merges the waiting hosts into the sorted ones, each host once with all
// its entries, and keeps the first hosts within the budget: the first
// host beyond becomes the cap.
void HostCounter::settle() {
  if (failed_ || (waiting_->count() == 0 && entries_ <= budget_)) return;
  // Equal hosts keep the order they came in, so the first spelling stays.
  waiting_->sortStable();
  ItemArray* kept = new (std::nothrow) ItemArray(nullptr, hosts_->count() + waiting_->count() + 1, 64, kSortedHosts);
  if (!kept || kept->status() != 0) {
    delete kept;
    failed_ = true;
    return;
  }
  int32_t fromHosts = 0, fromWaiting = 0;
  int32_t total = 0;
  NamedItem* firstLeftOut = nullptr;
  CountedHost* group = nullptr;
  // Every host settled is either kept, the cap, or deleted; a settled host
  // never waits, so equal ones can only come from the waiting list.
  auto close = [&]() {
    if (!group) return;
    if (!firstLeftOut && (kept->count() == 0 || total + group->entries <= budget_)) {
      kept->insertAt(kept->count(), group);  // within the room made above
      total += group->entries;
    } else if (!firstLeftOut) {
      firstLeftOut = group;
    } else {
      delete group;
    }
    group = nullptr;
  };
  while (fromHosts < hosts_->count() || fromWaiting < waiting_->count()) {
    CountedHost* next;
    if (fromWaiting == waiting_->count() ||
        (fromHosts < hosts_->count() && hosts_->compareItems(hosts_->at(fromHosts), waiting_->at(fromWaiting)) <= 0)) {
      next = static_cast<CountedHost*>(hosts_->at(fromHosts++));
    } else {
      next = static_cast<CountedHost*>(waiting_->at(fromWaiting++));
    }
    if (group && hosts_->compareItems(group, next) == 0) {
      group->entries += next->entries;
      delete next;
      continue;
    }
    close();
    group = next;
  }
  close();
  hosts_->removeAll();
  waiting_->removeAll();
  delete hosts_;
  hosts_ = kept;
  entries_ = total;
  if (firstLeftOut) {
    delete cap_;
    cap_ = firstLeftOut;
  }
}
