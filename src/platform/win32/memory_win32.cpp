#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

HGLOBAL handleOf(SharedMemory* block) { return reinterpret_cast<HGLOBAL>(block); }
SharedMemory* blockOf(HGLOBAL handle) { return reinterpret_cast<SharedMemory*>(handle); }

}  // namespace

// GMEM_SHARE is what the clipboard and OLE receivers of another process
// expect of the blocks they are given.
SharedMemory* allocateSharedMemory(uint32_t size) { return blockOf(GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size)); }

SharedMemory* resizeSharedMemory(SharedMemory* block, uint32_t size) {
  return blockOf(GlobalReAlloc(handleOf(block), size, GMEM_MOVEABLE));
}

void* lockSharedMemory(SharedMemory* block) { return block ? GlobalLock(handleOf(block)) : nullptr; }

void unlockSharedMemory(SharedMemory* block) {
  if (block) GlobalUnlock(handleOf(block));
}

uint32_t sharedMemorySize(SharedMemory* block) {
  return block ? static_cast<uint32_t>(GlobalSize(handleOf(block))) : 0;
}

void freeSharedMemory(SharedMemory* block) {
  if (block) GlobalFree(handleOf(block));
}

}  // namespace platform
