#pragma once
#include <stddef.h>
#include <stdint.h>

// The checksums the console tool prints of cache files, for a chain of
// custody: SHA-256 (FIPS 180-4) and MD5 (RFC 1321), as sha256sum and md5sum
// print them.
enum class DigestKind : uint8_t { Sha256, Md5 };

// The digest's name as a column and a JSON key: "sha256" or "md5".
const char* digestName(DigestKind kind);

// Lowercase hexadecimal, with its NUL.
constexpr size_t kDigestTextCapacity = 65;

// A digest fed in pieces.
class FileDigest {
 public:
  explicit FileDigest(DigestKind kind);
  void update(const void* bytes, size_t count);
  // The digest of everything fed, as text.
  void finish(char text[kDigestTextCapacity]);

 private:
  void compress(const uint8_t* block);

  DigestKind kind_;
  uint32_t state_[8];
  uint64_t length_ = 0;
  uint8_t block_[64];
  size_t used_ = 0;
};

// The digest of a cache file's bytes (opened as cache files are: on POSIX a
// link counts as missing); false, with the empty text, when it cannot be
// read.
bool digestCacheFile(const char* path, DigestKind kind, char text[kDigestTextCapacity]);
