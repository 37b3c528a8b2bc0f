/*
 * Keeps one process-wide lock, made on first use and taken through a scoped holder; the flag
 * functions work inside such a holder.
 */
#include "cache/store_lock.h"

#include "base/named_item.h"
#include "platform/platform.h"

namespace {

// Never released: a worker may still hold it while the process ends.
platform::Lock* theLock() {
  // Runs once: a failed creation stays null and is not tried again.
  static platform::Lock* const lock = platform::createLock();
  return lock;
}

}  // namespace

bool storeLockReady() { return theLock() != nullptr; }

StoreLockHolder::StoreLockHolder() { platform::acquireLock(theLock()); }

StoreLockHolder::~StoreLockHolder() { platform::releaseLock(theLock()); }

uint32_t lockedFlags(const NamedItem& item) {
  StoreLockHolder hold;
  return item.flags();
}

void changeFlagsLocked(NamedItem* item, uint32_t set, uint32_t clear) {
  StoreLockHolder hold;
  // Clearing comes first, so a bit in both masks ends up set.
  item->setFlags((item->flags() & ~clear) | set);
}
