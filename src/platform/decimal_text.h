#pragma once
// Rounding of a plain decimal number text, shared by both sides of the
// seam's number formatting: Wine's GetNumberFormatA drops the grouping when
// its own rounding carries into a new digit ("999.5" became "1000"), so the
// Win32 side hands it numbers already rounded.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace platform {

// "-" optional, digits, "." and digits optional, rounded half away from
// zero to `decimals` places: written as "-"? digits ("." digits)?, the
// fraction exactly `decimals` long. False for a malformed number or too
// small a buffer.
inline bool roundDecimalText(const char* number, int32_t decimals, char* out, size_t capacity) {
  if (!number || decimals < 0 || decimals > 9 || capacity == 0) return false;
  bool negative = *number == '-';
  if (negative) ++number;
  const char* integer = number;
  const char* p = integer;
  while (*p >= '0' && *p <= '9') ++p;
  size_t integerCount = static_cast<size_t>(p - integer);
  const char* fraction = *p == '.' ? p + 1 : p;
  const char* end = fraction;
  while (*end >= '0' && *end <= '9') ++end;
  size_t fractionCount = static_cast<size_t>(end - fraction);
  if (*end != 0 || (integerCount == 0 && fractionCount == 0) || integerCount > 40) return false;

  // The digits kept, with room for a carry in front.
  char digits[52];
  size_t count = 1;
  digits[0] = '0';
  for (size_t i = 0; i < integerCount; ++i) digits[count++] = integer[i];
  if (integerCount == 0) digits[count++] = '0';
  for (int32_t i = 0; i < decimals; ++i) {
    digits[count++] = static_cast<size_t>(i) < fractionCount ? fraction[i] : '0';
  }
  if (static_cast<size_t>(decimals) < fractionCount && fraction[decimals] >= '5') {
    size_t i = count;
    while (digits[i - 1] == '9') digits[--i] = '0';
    ++digits[i - 1];
  }
  size_t integerEnd = count - static_cast<size_t>(decimals);
  size_t first = digits[0] == '0' ? 1 : 0;
  while (first + 1 < integerEnd && digits[first] == '0') ++first;

  bool allZero = true;
  for (size_t i = first; i < count; ++i) allZero = allZero && digits[i] == '0';
  size_t length =
      (negative && !allZero) + (integerEnd - first) + (decimals > 0 ? 1 + static_cast<size_t>(decimals) : 0);
  if (length + 1 > capacity) return false;
  char* q = out;
  if (negative && !allZero) *q++ = '-';
  for (size_t i = first; i < integerEnd; ++i) *q++ = digits[i];
  if (decimals > 0) {
    *q++ = '.';
    for (size_t i = integerEnd; i < count; ++i) *q++ = digits[i];
  }
  *q = 0;
  return true;
}

}  // namespace platform
