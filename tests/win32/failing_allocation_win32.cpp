#include "failing_allocation_win32.h"

#include <windows.h>

#include <stdlib.h>

#include <new>

namespace {

volatile LONG armedSize = 0;
volatile LONG countdown = 0;
volatile LONG failed = 0;

bool failsNow(size_t size) {
  if (armedSize == 0 || static_cast<size_t>(armedSize) != size) return false;
  if (InterlockedDecrement(&countdown) != 0) return false;
  armedSize = 0;
  failed = 1;
  return true;
}

}  // namespace

// The library's own operator delete releases with free, as this new takes
// from malloc.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (failsNow(size)) return nullptr;
  return malloc(size ? size : 1);
}

FailingAllocation::FailingAllocation(size_t size, int count) {
  failed = 0;
  countdown = count;
  armedSize = static_cast<LONG>(size);
}

FailingAllocation::~FailingAllocation() { armedSize = 0; }

bool FailingAllocation::happened() const { return failed != 0; }
