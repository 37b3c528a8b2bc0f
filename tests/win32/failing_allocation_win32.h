#pragma once
// The program allocates with new (std::nothrow) and maps a null result to
// its out-of-memory path. The test program's own nothrow new lets a test
// make one such allocation fail: the countdown-th one of exactly `size`
// bytes after the arming, on any thread. Disarmed on destruction.
#include <stddef.h>

class FailingAllocation {
 public:
  FailingAllocation(size_t size, int countdown);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether the allocation was made to fail.
  bool happened() const;
};
