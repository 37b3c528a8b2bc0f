/*
 * Computes SHA-1 over input that arrives in pieces of any size. update() joins the pieces into
 * 64-byte blocks, compress() folds whole blocks into the five state words, and finish() feeds the
 * padding through update() before writing the state out. Two compressors do the same work on the
 * same state layout, so the choice between them can change from one call to the next without
 * altering a digest. That choice rests on a switch shared by all hashes and on one question to the
 * processor.
 */
#include "cli/sha1.h"

#include <string.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
// Set by the architecture alone; whether the running processor has the instructions is asked at
// run time.
#define ZEVO_SHA_INSTRUCTIONS 1
#else
#define ZEVO_SHA_INSTRUCTIONS 0
#endif

namespace {

// `bits` must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
inline uint32_t rotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

inline uint32_t readBig32(const uint8_t* bytes) {
  // The casts come before the shifts because a byte promotes to signed int, where 0x80 << 24 does
  // not fit.
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

void compressPortable(uint32_t state[5], const uint8_t* block) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) w[i] = readBig32(block + 4 * i);
  // Each word needs the one three places back, so the schedule is filled strictly upwards.
  for (int i = 16; i < 80; ++i) w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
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
    // Sums wrap modulo 2^32, as the algorithm wants. `next` is taken before the shuffle below,
    // which overwrites the five values it reads.
    uint32_t next = rotateLeft(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotateLeft(b, 30);
    b = a;
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

#if ZEVO_SHA_INSTRUCTIONS
bool processorHasShaInstructions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  // Both bits are taken out of `c` now, since the second query overwrites it.
  bool ssse3 = c & (1u << 9);
  bool sse41 = c & (1u << 19);
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & (1u << 29));
}

// Four rounds of the 80, as the SHA instructions take them: the message
// words in four registers that the schedule steps through, the fifth word
// of the state in two that take turns. Step `g` covers rounds 4g to 4g+3.
#define SHA1_STEP(g)                                                                   \
  do {                                                                                 \
    if ((g) == 0) {                                                                    \
      e[0] = _mm_add_epi32(e[0], m[0]);                                                \
    } else {                                                                           \
      e[(g) % 2] = _mm_sha1nexte_epu32(e[(g) % 2], m[(g) % 4]);                        \
    }                                                                                  \
    e[((g) + 1) % 2] = abcd;                                                           \
    if ((g) >= 3 && (g) <= 18) m[((g) + 1) % 4] = _mm_sha1msg2_epu32(m[((g) + 1) % 4], m[(g) % 4]); \
    abcd = _mm_sha1rnds4_epu32(abcd, e[(g) % 2], (g) / 5);                             \
    if ((g) >= 1 && (g) <= 16) m[((g) + 3) % 4] = _mm_sha1msg1_epu32(m[((g) + 3) % 4], m[(g) % 4]); \
    if ((g) >= 2 && (g) <= 17) m[((g) + 2) % 4] = _mm_xor_si128(m[((g) + 2) % 4], m[(g) % 4]); \
  } while (0)

__attribute__((target("sha,ssse3,sse4.1"))) void compressWithInstructions(uint32_t state[5], const uint8_t* blocks,
                                                                           size_t count) {
  // Reverses all 16 bytes, which makes each word big-endian and also puts the first word of the
  // message in the highest lane, where the instructions expect it.
  const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  // 0x1B reverses the four words, so state[0] lands in the highest lane; the same shuffle undoes
  // it at the end.
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e[2];
  // The fifth word sits in the highest lane, with zeros below so that adding message words leaves
  // those intact.
  e[0] = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; count > 0; --count, blocks += 64) {
    const __m128i abcdBefore = abcd;
    const __m128i eBefore = e[0];
    __m128i m[4];
    for (int i = 0; i < 4; ++i) {
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byteOrder);
    }
    SHA1_STEP(0);
    SHA1_STEP(1);
    SHA1_STEP(2);
    SHA1_STEP(3);
    SHA1_STEP(4);
    SHA1_STEP(5);
    SHA1_STEP(6);
    SHA1_STEP(7);
    SHA1_STEP(8);
    SHA1_STEP(9);
    SHA1_STEP(10);
    SHA1_STEP(11);
    SHA1_STEP(12);
    SHA1_STEP(13);
    SHA1_STEP(14);
    SHA1_STEP(15);
    SHA1_STEP(16);
    SHA1_STEP(17);
    SHA1_STEP(18);
    SHA1_STEP(19);
    // Step 19 left in e[0] the state from before the last four rounds. The instruction rotates its
    // top word by 30, which gives the final fifth word, and adds the earlier one. The result is a
    // plain value again, which is why step 0 of the next block adds to it directly.
    e[0] = _mm_sha1nexte_epu32(e[0], eBefore);
    abcd = _mm_add_epi32(abcd, abcdBefore);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<uint32_t>(_mm_extract_epi32(e[0], 3));
}
#undef SHA1_STEP
#endif

// One switch for the whole process, held in a function so that it is set up on first use.
bool& instructionsAllowed() {
  static bool allowed = true;
  return allowed;
}

bool instructionsAvailable() {
#if ZEVO_SHA_INSTRUCTIONS
  // The processor is asked once; the language makes this first initialisation safe across threads.
  static const bool available = processorHasShaInstructions();
  return available;
#else
  return false;
#endif
}

}  // namespace

bool Sha1::usesProcessorInstructions() { return instructionsAllowed() && instructionsAvailable(); }

void Sha1::allowProcessorInstructions(bool allow) { instructionsAllowed() = allow; }

void Sha1::compress(const uint8_t* blocks, size_t count) {
#if ZEVO_SHA_INSTRUCTIONS
  if (usesProcessorInstructions()) {
    compressWithInstructions(state_, blocks, count);
    return;
  }
#endif
  for (; count > 0; --count, blocks += 64) compressPortable(state_, blocks);
}

void Sha1::updateBoth(Sha1& first, Sha1& second, const void* bytes, size_t count) {
  // A piece stays in the processor's first cache between the two.
  constexpr size_t kPiece = 8 * 1024;
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    // For 20000 bytes the pieces are 8192, 8192 and 3616.
    size_t take = count < kPiece ? count : kPiece;
    first.update(in, take);
    second.update(in, take);
    in += take;
    count -= take;
  }
}

void Sha1::reset() {
  state_[0] = 0x67452301u;
  state_[1] = 0xEFCDAB89u;
  state_[2] = 0x98BADCFEu;
  state_[3] = 0x10325476u;
  state_[4] = 0xC3D2E1F0u;
  length_ = 0;
  used_ = 0;
}

// Between calls used_ stays below 64 and block_ holds just the bytes not yet compressed. With 10
// bytes waiting, 200 more first fill the block with 54, then two blocks are compressed straight
// from the input, and the last 18 wait.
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
    // The input ran out before the block was full, so nothing can be compressed yet.
    if (used_ < sizeof block_) return;
    compress(block_, 1);
    used_ = 0;
  }
  size_t blocks = count / sizeof block_;
  if (blocks) compress(in, blocks);
  in += blocks * sizeof block_;
  count -= blocks * sizeof block_;
  memcpy(block_, in, count);
  used_ = count;
}

void Sha1::finish(uint8_t digest[kDigestSize]) {
  // Taken before the padding goes through update(), which adds to length_ as well.
  uint64_t bits = length_ * 8;
  // The padding: a 1 bit, zeros up to 8 bytes short of a block, the length
  // in bits, big-endian.
  uint8_t padding[72] = {0x80};
  // The 0x80 byte is counted here. With 55 bytes waiting one byte is enough and the block ends at
  // 64; with 56 the length no longer fits, so 64 bytes and the length run into a second block,
  // using all 72 bytes of the array.
  size_t padded = used_ < 56 ? 56 - used_ : 120 - used_;
  for (int i = 0; i < 8; ++i) padding[padded + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  // Ends exactly on a block boundary, so state_ now covers everything and nothing waits in block_.
  update(padding, padded + 8);
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    digest[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    digest[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    digest[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
  reset();
}
