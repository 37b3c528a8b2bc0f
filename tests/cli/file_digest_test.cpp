// The checksums of cache files: the standard vectors of SHA-256 and MD5,
// fed whole and in pieces that cross the 64-byte blocks.
#include "cli/file_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string digestOf(DigestKind kind, const std::string& text, size_t piece) {
  FileDigest digest(kind);
  for (size_t at = 0; at < text.size(); at += piece) digest.update(text.data() + at, std::min(piece, text.size() - at));
  char hex[kDigestTextCapacity];
  digest.finish(hex);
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
