/*
 * Cuts 16-byte pieces from a pool of random bytes, marks each as a version 4 UUID and writes it as
 * a bracketed URN; the pool is refilled once it is used up.
 */
#include "cli/record_id.h"

#include <string.h>

#include "platform/platform.h"

bool RecordIdSource::next(char id[kIdSize]) {
  if (used_ == sizeof pool_) {
    // A failed fill leaves used_ at the end, so the next call tries again.
    if (!platform::fillRandomBytes(pool_, static_cast<int32_t>(sizeof pool_))) return false;
    used_ = 0;
  }
  uint8_t bytes[16];
  memcpy(bytes, pool_ + used_, sizeof bytes);
  used_ += sizeof bytes;
  // RFC 4122: version 4 in the high nibble of byte 6, variant 10 in the
  // high bits of byte 8.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static const char kHex[] = "0123456789abcdef";
  char* out = id;
  memcpy(out, "<urn:uuid:", 10);
  out += 10;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    *out++ = kHex[bytes[i] >> 4];
    *out++ = kHex[bytes[i] & 15];
  }
  *out++ = '>';
  *out = 0;
  return true;
}
