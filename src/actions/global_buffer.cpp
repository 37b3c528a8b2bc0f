/*
 * Appends texts, bytes or zeros to one growing block of shared memory. Each append first gets its
 * room from makeRoom, then writes at data + used, and closeWithZeros moves the end on and puts the
 * four zeros behind it. Growing can move the block, so a pointer into data must not be kept across
 * an append.
 */
#include "actions/global_buffer.h"

#include <string.h>

#include "format/string_helpers.h"

namespace {

// Room behind the used bytes for `count` more and the four closing zeros.
// The sum is checked in 64 bits: a count near the 32-bit limit is refused,
// not wrapped into a small block.
bool makeRoom(GlobalBuffer* buffer, uint32_t count) {
  uint64_t wanted = static_cast<uint64_t>(buffer->used) + count + 4;
  if (wanted > UINT32_MAX) return false;
  if (wanted <= buffer->capacity) return true;
  // Asks for count + 4 bytes on top of the whole capacity, which is enough even when the block is
  // full. With 1000 of 1024 bytes used, 100 more ask for 104, and growBuffer's minimum step makes
  // the block 2048.
  return growBuffer(buffer, static_cast<uint32_t>(wanted - buffer->used));
}

void closeWithZeros(GlobalBuffer* buffer, uint32_t added) {
  buffer->used += added;
  memset(buffer->data + buffer->used, 0, 4);
}

}  // namespace

bool setSeparator(GlobalBuffer* buffer, const char* text) {
  releaseText(buffer->separator);
  buffer->separator = nullptr;
  if (!text) return true;
  buffer->separator = duplicateOrEmpty(text);
  return buffer->separator != nullptr;
}

uint32_t separatorLength(const GlobalBuffer& buffer) {
  if (!buffer.separator) return 0;
  size_t length = strlen(buffer.separator);
  return length == 0 ? 1 : static_cast<uint32_t>(length);
}

bool appendText(GlobalBuffer* buffer, const char* text) {
  size_t length = text ? strlen(text) : 0;
  uint32_t separator = separatorLength(*buffer);
  // Keeps count + separator from wrapping below; makeRoom then checks that sum together with the
  // used bytes.
  if (length > UINT32_MAX - separator) return false;
  uint32_t count = static_cast<uint32_t>(length);
  if (!makeRoom(buffer, count + separator)) return false;
  if (count) memcpy(buffer->data + buffer->used, text, count);
  if (separator) memcpy(buffer->data + buffer->used + count, buffer->separator, separator);
  closeWithZeros(buffer, count + separator);
  return true;
}

bool appendBytes(GlobalBuffer* buffer, const void* bytes, uint32_t count) {
  if (!makeRoom(buffer, count)) return false;
  if (count) memcpy(buffer->data + buffer->used, bytes, count);
  closeWithZeros(buffer, count);
  return true;
}

bool appendZeros(GlobalBuffer* buffer, uint32_t count) {
  if (!makeRoom(buffer, count)) return false;
  memset(buffer->data + buffer->used, 0, count);
  closeWithZeros(buffer, count);
  return true;
}

bool growBuffer(GlobalBuffer* buffer, uint32_t needed) {
  uint64_t grown = static_cast<uint64_t>(buffer->capacity) + (needed > 1024 ? needed : 1024);
  if (grown > UINT32_MAX) return false;
  uint32_t capacity = static_cast<uint32_t>(grown);
  platform::SharedMemory* block;
  if (!buffer->memory) {
    block = platform::allocateSharedMemory(capacity);
  } else {
    // Unlocked for the resize, which may move the block; the lock below fetches the address again,
    // after a failed resize as well.
    platform::unlockSharedMemory(buffer->memory);
    block = platform::resizeSharedMemory(buffer->memory, capacity);
  }
  // A failed resize leaves the old block, which is locked again.
  if (block) buffer->memory = block;
  if (buffer->memory) buffer->data = static_cast<char*>(platform::lockSharedMemory(buffer->memory));
  if (!block) return false;
  // Set only after success, so that capacity always describes the block that is really there.
  buffer->capacity = capacity;
  return true;
}

platform::SharedMemory* detachBuffer(GlobalBuffer* buffer) {
  platform::SharedMemory* block = buffer->memory;
  platform::unlockSharedMemory(block);
  buffer->memory = nullptr;
  buffer->data = nullptr;
  buffer->capacity = 0;
  buffer->used = 0;
  return block;
}

// Detaching unlocks the block and zeroes the fields first, so the buffer can be filled again
// afterwards.
void freeBuffer(GlobalBuffer* buffer) { platform::freeSharedMemory(detachBuffer(buffer)); }
