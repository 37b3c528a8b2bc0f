/*
 * Builds part file names; a snprintf result at or past the capacity means the name was cut, so it
 * is refused.
 */
#include "cli/archive_output.h"

#include <stdio.h>

bool partFileName(const char* path, int attempt, char* partPath, size_t capacity) {
  int length = attempt == 0 ? snprintf(partPath, capacity, "%s.part", path)
                            : snprintf(partPath, capacity, "%s.%d.part", path, attempt);
  return length >= 0 && static_cast<size_t>(length) < capacity;
}
