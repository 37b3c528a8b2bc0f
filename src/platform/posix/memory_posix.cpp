// Shareable memory on Linux: heap blocks behind a handle that stays the
// same when the block grows, as a movable global block's handle may.
#include <stdlib.h>

#include <new>

#include "platform/platform.h"

namespace platform {

struct SharedMemory {
  void* bytes;
  uint32_t size;
  int32_t locks;
};

SharedMemory* allocateSharedMemory(uint32_t size) {
  SharedMemory* block = new (std::nothrow) SharedMemory{nullptr, size, 0};
  if (!block) return nullptr;
  // A block of 0 bytes still has an address, as GlobalAlloc's has.
  block->bytes = malloc(size ? size : 1);
  if (!block->bytes) {
    delete block;
    return nullptr;
  }
  return block;
}

SharedMemory* resizeSharedMemory(SharedMemory* block, uint32_t size) {
  if (!block || block->locks > 0) return nullptr;
  void* bytes = realloc(block->bytes, size ? size : 1);
  if (!bytes) return nullptr;
  block->bytes = bytes;
  block->size = size;
  return block;
}

void* lockSharedMemory(SharedMemory* block) {
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes;
}

void unlockSharedMemory(SharedMemory* block) {
  if (block && block->locks > 0) --block->locks;
}

uint32_t sharedMemorySize(SharedMemory* block) { return block ? block->size : 0; }

void freeSharedMemory(SharedMemory* block) {
  if (!block) return;
  free(block->bytes);
  delete block;
}

}  // namespace platform
