#pragma once
#include <stdint.h>
#include <string.h>

#include <new>

// Grows an array of `*capacity` trivially copyable elements, of which `used`
// are kept, to hold at least `needed`, doubling from 256; false when no
// memory could be had (the array then stays as it was).
template <typename T>
bool growArray(T** array, int32_t used, int32_t* capacity, int32_t needed) {
  if (needed <= *capacity) return true;
  int32_t grown = *capacity ? *capacity : 256;
  while (grown < needed) {
    if (grown > INT32_MAX / 2) return false;
    grown *= 2;
  }
  T* bigger = new (std::nothrow) T[grown];
  if (!bigger) return false;
  if (used) memcpy(static_cast<void*>(bigger), *array, sizeof(T) * used);
  delete[] * array;
  *array = bigger;
  *capacity = grown;
  return true;
}
