/*
 * Computes SHA-256 or MD5 over bytes that arrive in pieces and writes the result as lowercase
 * hexadecimal. Input gathers in a 64-byte block, and each full block is folded into the state; the
 * final padding takes the same path. An object serves for one digest, since finishing mixes the
 * padding into the state.
 */
#include "cli/file_digest.h"

#include <string.h>

#include "base/md5.h"
#include "platform/platform.h"

namespace {

// `bits` must stay within 1 to 31, as a shift by 32 is undefined; the calls here use 2 to 25.
inline uint32_t rotateRight(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

const uint32_t kSha256Rounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

const uint32_t kSha256Start[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

}  // namespace

const char* digestName(DigestKind kind) { return kind == DigestKind::Sha256 ? "sha256" : "md5"; }

FileDigest::FileDigest(DigestKind kind) : kind_(kind) {
  if (kind == DigestKind::Sha256) {
    memcpy(state_, kSha256Start, sizeof kSha256Start);
  } else {
    md5Start(state_);
  }
}

void FileDigest::compress(const uint8_t* block) {
  if (kind_ == DigestKind::Md5) {
    md5Block(state_, block);
    return;
  }
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Big-endian: bytes 61 62 63 80 give 0x61626380. The casts come before the shifts because a
    // byte would otherwise be shifted as a signed int.
    w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
           static_cast<uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t v[8];
  memcpy(v, state_, sizeof v);
  for (int i = 0; i < 64; ++i) {
    uint32_t s1 = rotateRight(v[4], 6) ^ rotateRight(v[4], 11) ^ rotateRight(v[4], 25);
    uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    uint32_t t1 = v[7] + s1 + choice + kSha256Rounds[i] + w[i];
    uint32_t s0 = rotateRight(v[0], 2) ^ rotateRight(v[0], 13) ^ rotateRight(v[0], 22);
    uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    uint32_t t2 = s0 + majority;
    // Moves every working word up one place. The old v[7] drops out, being already in t1, and v[4]
    // now holds the former v[3], to which t1 is added.
    memmove(v + 1, v, 7 * sizeof v[0]);
    v[4] += t1;
    v[0] = t1 + t2;
  }
  for (int i = 0; i < 8; ++i) state_[i] += v[i];
}

void FileDigest::update(const void* bytes, size_t count) {
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  length_ += count;
  while (count) {
    // With 60 bytes waiting and 10 given, 4 complete the block and the other 6 start the next.
    size_t take = 64 - used_ < count ? 64 - used_ : count;
    memcpy(block_ + used_, in, take);
    used_ += take;
    in += take;
    count -= take;
    if (used_ == 64) {
      compress(block_);
      used_ = 0;
    }
  }
}

void FileDigest::finish(char text[kDigestTextCapacity]) {
  // Taken before the padding, because update counts the padding bytes into length_ too.
  uint64_t bits = length_ * 8;
  uint8_t pad = 0x80;
  update(&pad, 1);
  // Zeros run up to byte 56, leaving 8 for the length. If 60 bytes were waiting, they fill that
  // block and go on into another.
  pad = 0;
  while (used_ != 56) update(&pad, 1);
  uint8_t length[8];
  for (int i = 0; i < 8; ++i) {
    // MD5 counts the bits little-endian, SHA-256 big-endian.
    int shift = kind_ == DigestKind::Md5 ? 8 * i : 8 * (7 - i);
    length[i] = static_cast<uint8_t>(bits >> shift);
  }
  // These 8 bytes fill the block, so update compresses it and the state is final.
  update(length, 8);
  static const char kHex[] = "0123456789abcdef";
  const int words = kind_ == DigestKind::Md5 ? 4 : 8;
  char* out = text;
  for (int i = 0; i < words; ++i) {
    for (int j = 0; j < 4; ++j) {
      // A state word 0x01234567 prints as 67452301 for MD5 and as 01234567 for SHA-256.
      int shift = kind_ == DigestKind::Md5 ? 8 * j : 8 * (3 - j);
      uint8_t byte = static_cast<uint8_t>(state_[i] >> shift);
      *out++ = kHex[byte >> 4];
      *out++ = kHex[byte & 15];
    }
  }
  *out = 0;
}

bool digestCacheFile(const char* path, DigestKind kind, char text[kDigestTextCapacity]) {
  text[0] = 0;
  platform::File* file = platform::openCacheFile(path);
  if (!file) return false;
  FileDigest digest(kind);
  // Static, so 64 KB stay off the stack; all calls share it, so only one may run at a time.
  static char buffer[1 << 16];
  int32_t got;
  while ((got = platform::readFile(file, buffer, sizeof buffer)) > 0) digest.update(buffer, static_cast<size_t>(got));
  platform::closeFile(file);
  // Zero is the end of the file, a negative count a failed read: the text then stays empty rather
  // than showing the digest of a part.
  if (got < 0) return false;
  digest.finish(text);
  return true;
}
