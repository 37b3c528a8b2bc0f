/*
 * Computes SHA-1 over input that arrives in pieces. Whole 64-byte blocks are mixed into the five
 * state words at once, and a rest shorter than a block waits in block_ for the next call.
 * Finishing feeds the padding through the same path, then writes the state out and resets it.
 */
#include "cli/sha1.h"

#include <string.h>

namespace {

inline uint32_t rotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

inline uint32_t readBig32(const uint8_t* bytes) {
  // Widened before the shift: a byte of 0x80 or more moved 24 places would overflow an int.
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

void Sha1::reset() {
  state_[0] = 0x67452301u;
  state_[1] = 0xEFCDAB89u;
  state_[2] = 0x98BADCFEu;
  state_[3] = 0x10325476u;
  state_[4] = 0xC3D2E1F0u;
  length_ = 0;
  used_ = 0;
}

void Sha1::compress(const uint8_t* block) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) w[i] = readBig32(block + 4 * i);
  for (int i = 16; i < 80; ++i) w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotateLeft(b, 30);
    b = a;
    a = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
}

void Sha1::update(const void* bytes, size_t count) {
  if (count == 0) return;
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  length_ += count;
  if (used_) {
    size_t take = count < sizeof block_ - used_ ? count : sizeof block_ - used_;
    memcpy(block_ + used_, in, take);
    used_ += take;
    in += take;
    count -= take;
    // Still short of a full block: the bytes wait, and nothing is left in the input.
    if (used_ < sizeof block_) return;
    compress(block_);
    used_ = 0;
  }
  for (; count >= sizeof block_; in += sizeof block_, count -= sizeof block_) compress(in);
  // Fewer than 64 bytes remain here and block_ holds nothing, so they go to its start.
  memcpy(block_, in, count);
  used_ = count;
}

void Sha1::finish(uint8_t digest[kDigestSize]) {
  // Taken first, since feeding the padding adds to length_.
  uint64_t bits = length_ * 8;
  // The padding: a 1 bit, zeros up to 8 bytes short of a block, the length
  // in bits, big-endian.
  uint8_t padding[72] = {0x80};
  // With 55 bytes waiting, 1 byte of padding and the 8 of length fill the block; with 56 the
  // padding takes 64 and runs into a second one.
  size_t padded = used_ < 56 ? 56 - used_ : 120 - used_;
  for (int i = 0; i < 8; ++i) padding[padded + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  update(padding, padded + 8);
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    digest[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    digest[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    digest[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
  reset();
}
