#pragma once
#include <stddef.h>
#include <stdint.h>

// SHA-1 (FIPS 180-4), fed in pieces: the digest web archives give their
// records' blocks and payloads. Where the processor has the SHA
// instructions the blocks are compressed with them, else in portable code.
class Sha1 {
 public:
  static constexpr size_t kDigestSize = 20;

  Sha1() { reset(); }
  void reset();
  void update(const void* bytes, size_t count);
  // The same bytes fed to both, a piece at a time, so that a large text is
  // read from memory once for the two digests.
  static void updateBoth(Sha1& first, Sha1& second, const void* bytes, size_t count);
  // Whether the SHA instructions are used; the tests compare both ways.
  static bool usesProcessorInstructions();
  static void allowProcessorInstructions(bool allow);
  // The digest of everything fed since the last reset; the hash is then
  // reset for the next text.
  void finish(uint8_t digest[kDigestSize]);

 private:
  // Compresses `count` blocks of 64 bytes into the state.
  void compress(const uint8_t* blocks, size_t count);

  uint32_t state_[5];
  uint64_t length_;  // bytes fed
  uint8_t block_[64];
  size_t used_;  // bytes waiting in block_
};
