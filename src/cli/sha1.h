#pragma once
#include <stddef.h>
#include <stdint.h>

// SHA-1 (FIPS 180-4), fed in pieces: the digest web archives give their
// records' blocks and payloads.
class Sha1 {
 public:
  static constexpr size_t kDigestSize = 20;

  Sha1() { reset(); }
  void reset();
  void update(const void* bytes, size_t count);
  // The digest of everything fed since the last reset; the hash is then
  // reset for the next text.
  void finish(uint8_t digest[kDigestSize]);

 private:
  void compress(const uint8_t* block);

  uint32_t state_[5];
  uint64_t length_;  // bytes fed
  uint8_t block_[64];
  size_t used_;  // bytes waiting in block_
};
