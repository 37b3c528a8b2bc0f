#pragma once
#include <stdint.h>

#include "platform/platform.h"

// A growable byte buffer in movable, shareable memory, the kind the
// clipboard, OLE receivers and the shell take over: texts are appended with
// a separator after each, and the block is then detached and handed on.
//
// Invariants: the block is either absent or locked at `data`; after every
// successful append at least 4 zero bytes follow the used bytes inside the
// block, so the contents end in a NUL (and lists of NUL-separated texts in
// a double NUL). An empty separator text counts as one byte long: it
// appends its terminating NUL. A buffer starts all zero.
struct GlobalBuffer {
  platform::SharedMemory* memory = nullptr;
  char* data = nullptr;
  uint32_t capacity = 0;
  uint32_t used = 0;
  // Owned; appended after every appended text. Null: no separator.
  char* separator = nullptr;
};

// Replaces the separator by a copy of the text (null: none); false when the
// copy cannot be made.
bool setSeparator(GlobalBuffer* buffer, const char* text);
// 0 without a separator, 1 for the empty separator, else its length.
uint32_t separatorLength(const GlobalBuffer& buffer);

// Each false when memory runs out, the buffer then unchanged. An absent
// text appends only the separator.
bool appendText(GlobalBuffer* buffer, const char* text);
bool appendBytes(GlobalBuffer* buffer, const void* bytes, uint32_t count);
// Reserves `count` zeroed bytes, for headers filled in later.
bool appendZeros(GlobalBuffer* buffer, uint32_t count);
// Makes the block larger by at least `needed` bytes (and by 1024 at
// least). On failure false, the old block staying valid and locked.
bool growBuffer(GlobalBuffer* buffer, uint32_t needed);

// The block, unlocked, for the caller to own (null when there is none); the
// buffer is empty again but keeps its separator.
platform::SharedMemory* detachBuffer(GlobalBuffer* buffer);
// Releases the block, if any; the separator stays (setSeparator with null
// releases it).
void freeBuffer(GlobalBuffer* buffer);
