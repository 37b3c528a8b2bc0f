// The checksums of cache files: the standard vectors of SHA-256 and MD5,
// fed whole and in pieces that cross the 64-byte blocks.
#include "cli/file_digest.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "base/md5.h"

namespace {

std::string digestOf(DigestKind kind, const std::string& text, size_t piece) {
  FileDigest digest(kind);
  for (size_t at = 0; at < text.size(); at += piece) digest.update(text.data() + at, std::min(piece, text.size() - at));
  char hex[kDigestTextCapacity];
  digest.finish(hex);
  return hex;
}

std::string oneShotMd5(const std::string& text) {
  uint8_t bytes[16];
  md5Digest(text.data(), text.size(), bytes);
  char hex[33];
  for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
  return hex;
}

}  // namespace

TEST(FileDigest, GivesTheStandardDigests) {
  const std::string million(1000000, 'a');
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const struct {
    DigestKind kind;
    const std::string& text;
    const char* digest;
  } cases[] = {
      {DigestKind::Sha256, std::string(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {DigestKind::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {DigestKind::Sha256, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {DigestKind::Sha256, million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {DigestKind::Md5, std::string(), "d41d8cd98f00b204e9800998ecf8427e"},
      {DigestKind::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {DigestKind::Md5, million, "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{1000}, size_t{1} << 20}) {
      EXPECT_EQ(digestOf(c.kind, c.text, piece), c.digest) << digestName(c.kind) << " of " << c.text.size()
                                                          << " bytes in pieces of " << piece;
    }
  }
}

// The cache builder's one-shot MD5 (the key of POST entries) and the console
// tool's fed digest are one code: they agree on every length around the
// padding's edges (55, 56 and 64 bytes), as md5sum does.
TEST(FileDigest, OneShotMd5AgreesWithTheFedDigest) {
  const struct {
    size_t length;
    const char* digest;
  } known[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {64, "014842d480b571495a4a0363793f7367"},
  };
  for (const auto& k : known) {
    std::string text(k.length, 'a');
    EXPECT_EQ(oneShotMd5(text), k.digest) << k.length << " bytes";
  }
  std::string text;
  for (size_t length = 0; length <= 200; ++length) {
    EXPECT_EQ(oneShotMd5(text), digestOf(DigestKind::Md5, text, 7)) << length << " bytes";
    text.push_back(static_cast<char>(length * 37 + 11));
  }
}
