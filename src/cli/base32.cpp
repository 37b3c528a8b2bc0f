#include "cli/base32.h"

void encodeBase32(const uint8_t* bytes, size_t count, char* out) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  // Each group of 5 bytes gives 8 letters; a short last group gives the
  // letters its bits reach and padding for the rest.
  for (size_t i = 0; i < count; i += 5) {
    size_t group = count - i < 5 ? count - i : 5;
    uint64_t bits = 0;
    for (size_t j = 0; j < 5; ++j) bits = bits << 8 | (j < group ? bytes[i + j] : 0);
    size_t letters = (group * 8 + 4) / 5;
    for (size_t j = 0; j < 8; ++j) *out++ = j < letters ? kAlphabet[(bits >> (35 - 5 * j)) & 31] : '=';
  }
  *out = 0;
}
