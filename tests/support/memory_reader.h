#pragma once
// A text in memory read as the search reads a cache file, in pieces of the
// size it asks for: shared by the search tests and the search fuzzer.
#include <stdint.h>
#include <string.h>

#include <string>

struct MemoryText {
  const std::string* text;
  size_t at;
};

// The reader callback over a MemoryText: the next bytes, 0 at the end.
inline int32_t readMemory(void* user, char* buffer, int32_t count) {
  MemoryText* source = static_cast<MemoryText*>(user);
  size_t left = source->text->size() - source->at;
  size_t take = left < static_cast<size_t>(count) ? left : static_cast<size_t>(count);
  memcpy(buffer, source->text->data() + source->at, take);
  source->at += take;
  return static_cast<int32_t>(take);
}
