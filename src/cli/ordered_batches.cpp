#include "cli/ordered_batches.h"

#include <new>

OrderedBatches::~OrderedBatches() {
  delete[] slots_;
  if (lock_) platform::destroyLock(lock_);
}

bool OrderedBatches::start(int32_t batches, int32_t slots) {
  count_ = batches;
  slotCount_ = slots > 0 ? slots : 1;
  slots_ = new (std::nothrow) SlotState[slotCount_];
  lock_ = platform::createLock();
  return slots_ && lock_;
}

OrderedBatches::Take OrderedBatches::take(int32_t* batch) {
  platform::acquireLock(lock_);
  Take take = Take::Batch;
  if (stop_ || next_ >= count_) {
    take = Take::Finished;
  } else if (next_ >= written_ + slotCount_) {
    take = Take::Wait;
  } else {
    *batch = next_++;
  }
  platform::releaseLock(lock_);
  return take;
}

void OrderedBatches::markMade(int32_t batch) {
  platform::acquireLock(lock_);
  SlotState& slot = slots_[slotOf(batch)];
  slot.batch = batch;
  slot.made = true;
  platform::releaseLock(lock_);
}

void OrderedBatches::stop() {
  platform::acquireLock(lock_);
  stop_ = true;
  platform::releaseLock(lock_);
}

bool OrderedBatches::nextIsMade() {
  platform::acquireLock(lock_);
  const SlotState& slot = slots_[slotOf(written_)];
  bool made = slot.made && slot.batch == written_;
  platform::releaseLock(lock_);
  return made;
}

void OrderedBatches::markWritten() {
  platform::acquireLock(lock_);
  slots_[slotOf(written_)].made = false;
  ++written_;
  platform::releaseLock(lock_);
}
