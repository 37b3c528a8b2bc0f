// Batches made on several threads and written in order by one: which batch
// a thread takes next, and whether the batch the writer waits for is made.
// Batches wait in a few slots (batch n in slot n % slots), so that only the
// batches in flight are held; a batch is taken only once its slot is free.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

class OrderedBatches {
 public:
  OrderedBatches() = default;
  ~OrderedBatches();
  OrderedBatches(const OrderedBatches&) = delete;
  OrderedBatches& operator=(const OrderedBatches&) = delete;

  // False when there was no room.
  bool start(int32_t batches, int32_t slots);

  int32_t count() const { return count_; }
  int32_t slotOf(int32_t batch) const { return batch % slotCount_; }

  enum class Take { Batch, Wait, Finished };
  Take take(int32_t* batch);
  // The batch's slot holds it: the writer may read it.
  void markMade(int32_t batch);
  // After stop, no batch is taken any more.
  void stop();

  // The writer's side, on one thread: the batch it writes next, whether
  // that is made, and that it was written (its slot is free again).
  int32_t written() const { return written_; }
  bool nextIsMade();
  void markWritten();

 private:
  struct SlotState {
    int32_t batch = -1;
    bool made = false;
  };
  SlotState* slots_ = nullptr;
  int32_t slotCount_ = 0;
  int32_t count_ = 0;
  platform::Lock* lock_ = nullptr;
  int32_t next_ = 0;
  int32_t written_ = 0;  // changed under the lock by the writer alone
  bool stop_ = false;
};

// Makes one batch if one may be taken, else lets other threads run: what
// the writer does while the batch it waits for is not made.
template <typename Make>
void makeOneBatchOrWait(OrderedBatches& batches, Make make) {
  int32_t batch;
  if (batches.take(&batch) == OrderedBatches::Take::Batch) {
    make(batch);
  } else {
    platform::yieldThread();
  }
}

// Makes batches until none is left: the body of the threads that help the
// writer.
template <typename Make>
void makeBatchesToTheEnd(OrderedBatches& batches, Make make) {
  for (;;) {
    int32_t batch;
    OrderedBatches::Take take = batches.take(&batch);
    if (take == OrderedBatches::Take::Finished) return;
    if (take == OrderedBatches::Take::Wait) {
      platform::yieldThread();
    } else {
      make(batch);
    }
  }
}
