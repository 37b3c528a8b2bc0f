// The pieces of the web archive's texts: digests, identifiers, dates, and
// outside texts made safe for header lines.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <set>
#include <string>

#include "cache/cache_index.h"
#include "cache/record_codings.h"
#include "cli/base32.h"
#include "base/byte_buffer.h"
#include "cli/output_fields.h"
#include "cli/record_id.h"
#include "cli/sha1.h"
#include "cli/warc_fields.h"

namespace {

std::string hexOf(const uint8_t* bytes, size_t count) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

// Cuts the last piece to what is left: 56 bytes in pieces of 7 make eight updates, in pieces of 64
// a single one. An empty text makes no update at all. The piece must not be 0, or the loop would
// not advance.
std::string sha1Of(const std::string& bytes, size_t piece) {
  Sha1 hash;
  for (size_t i = 0; i < bytes.size(); i += piece) hash.update(bytes.data() + i, std::min(piece, bytes.size() - i));
  uint8_t digest[Sha1::kDigestSize];
  hash.finish(digest);
  return hexOf(digest, sizeof digest);
}

// Takes the appender as an argument, so that one helper serves the URI, field and UTF-8 texts. The
// test of data() keeps a null pointer out of the std::string constructor when the buffer has none
// to give.
template <typename Append>
std::string appended(Append append, const char* text) {
  ByteBuffer out;
  append(out, text);
  return std::string(out.data() ? out.data() : "", static_cast<size_t>(out.size()));
}

}  // namespace

TEST(WarcTexts, Sha1GivesTheStandardsDigestsHoweverItIsFed) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  // FIPS 180 examples; 55, 56 and 64 bytes end the padding at each edge of a block.
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  // With the processor's SHA instructions, where it has them, and without.
  for (bool instructions : {true, false}) {
    // The switch is static and holds for hashes made afterwards, so it has to be turned on again
    // behind the loop, or later tests would run without the instructions.
    Sha1::allowProcessorInstructions(instructions);
    for (const Case& c : cases) {
      for (size_t piece : {size_t(1), size_t(7), size_t(64), size_t(1000000)}) {
        if (c.bytes.size() > 1000 && piece == 1) continue;
        EXPECT_EQ(sha1Of(c.bytes, piece), c.digest)
            << c.bytes.size() << " bytes in pieces of " << piece << ", instructions " << instructions;
      }
    }
    // Two digests fed the same bytes in one pass, one after a head of its own.
    Sha1 withHead;
    Sha1 alone;
    uint8_t digest[Sha1::kDigestSize];
    // These 32 bytes and the 24 of the tail make the 56-byte example above. One hash holds half a
    // block when updateBoth starts and the other nothing, so the same bytes fall at different
    // places in their blocks.
    withHead.update("abcdbcdecdefdefgefghfghighijhijk", 32);
    std::string tail = "ijkljklmklmnlmnomnopnopq";
    Sha1::updateBoth(withHead, alone, tail.data(), tail.size());
    withHead.finish(digest);
    EXPECT_EQ(hexOf(digest, sizeof digest), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    std::string million(1000000, 'a');
    // withHead was finished above and starts over at 0 bytes, while alone still holds the 24 of
    // the tail: the two are out of step again, now over many blocks.
    Sha1::updateBoth(withHead, alone, million.data(), million.size());
    alone.finish(digest);
    EXPECT_EQ(hexOf(digest, sizeof digest), sha1Of(tail + million, 1000000));
  }
  Sha1::allowProcessorInstructions(true);
  // A finished hash starts over.
  Sha1 hash;
  uint8_t digest[Sha1::kDigestSize];
  hash.update("x", 1);
  hash.finish(digest);
  hash.update("abc", 3);
  hash.finish(digest);
  EXPECT_EQ(hexOf(digest, sizeof digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(WarcTexts, Base32IsTheOneOfRfc4648) {
  const char* const cases[][2] = {{"", ""},
                                  {"f", "MY======"},
                                  {"fo", "MZXQ===="},
                                  {"foo", "MZXW6==="},
                                  {"foob", "MZXW6YQ="},
                                  {"fooba", "MZXW6YTB"},
                                  {"foobar", "MZXW6YTBOI======"},
                                  {"\xff\xff\xff\xff\xff", "77777777"}};
  for (const auto& c : cases) {
    // Room for the longest case: 6 bytes are 48 bits, ten digits of 5 bits, padded to 16, and the
    // NUL the comparison relies on. base32Size counts the padding but not the NUL.
    char out[32];
    size_t count = strlen(c[0]);
    ASSERT_EQ(base32Size(count), strlen(c[1]));
    encodeBase32(reinterpret_cast<const uint8_t*>(c[0]), count, out);
    EXPECT_STREQ(out, c[1]) << c[0];
  }
}

TEST(WarcTexts, RecordIdsAreDistinctRandomUuidUrns) {
  RecordIdSource source;
  std::set<std::string> seen;
  // More identifiers than one fetch of random bytes gives.
  for (int i = 0; i < 600; ++i) {
    char id[RecordIdSource::kIdSize];
    ASSERT_TRUE(source.next(id));
    std::string text(id);
    // Ten characters of prefix, 36 of the UUID and the closing bracket. The places below follow
    // from the prefix: the first dash at 10 + 8, the version digit at 10 + 14, the variant digit
    // at 10 + 19.
    ASSERT_EQ(text.size(), 47u) << text;
    EXPECT_EQ(text.substr(0, 10), "<urn:uuid:");
    EXPECT_EQ(text.back(), '>');
    for (size_t dash : {18u, 23u, 28u, 33u}) EXPECT_EQ(text[dash], '-') << text;
    EXPECT_EQ(text[24], '4') << "version: " << text;
    EXPECT_NE(std::string("89ab").find(text[29]), std::string::npos) << "variant: " << text;
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef-", 10), 46u) << text;
    EXPECT_TRUE(seen.insert(text).second) << text;
  }
}

// The seconds count as unsigned: 2147483647 is the last value a signed 32-bit number holds, and
// 0xFFFFFFFF has to give 2106, not a date before 1970. 951782400 falls on the leap day of a
// century year.
TEST(WarcTexts, HttpDatesAreThoseOfRfc1123) {
  const struct {
    uint32_t seconds;
    const char* text;
  } cases[] = {
      {0, ""},
      {1, "Thu, 01 Jan 1970 00:00:01 GMT"},
      {784111777, "Sun, 06 Nov 1994 08:49:37 GMT"},
      {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},
      {2147483647, "Tue, 19 Jan 2038 03:14:07 GMT"},
      {0xFFFFFFFFu, "Sun, 07 Feb 2106 06:28:15 GMT"},
  };
  for (const auto& c : cases) {
    char text[30];
    formatHttpDate(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

// An existing %41 stays as it is, so nothing is escaped twice. A byte that may not stand in a URI
// becomes % and two capital hex digits; CR and LF give %0D%0A, which keeps the text behind them on
// the same line.
TEST(WarcTexts, UrlsBecomeUrisThatNoHeaderLineCanBreak) {
  const char* const cases[][2] = {
      {"http://www.quorv.com/a/b.html?x=1&y=%41#", "http://www.quorv.com/a/b.html?x=1&y=%41#"},
      {"http://q.com/caf\xe9 menu.html", "http://q.com/caf%E9%20menu.html"},
      {"http://q.com/a\r\nWARC-Type: x", "http://q.com/a%0D%0AWARC-Type:%20x"},
      {"http://q.com/\"<>\\^`{|}\x7f\x01", "http://q.com/%22%3C%3E%5C%5E%60%7B%7C%7D%7F%01"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(appended(appendUriText, c[0]), c[1]) << c[0];
}

TEST(WarcTexts, HeaderTextsLoseTheirControlBytes) {
  EXPECT_EQ(appended(appendFieldText, "text/html\r\nSet-Cookie: a\tb\x7f\xe9"), "text/html  Set-Cookie: a b \xe9");
  // A text that is UTF-8 as a whole is kept; otherwise it is read byte by byte as code page 1252,
  // so 0xC0 becomes U+00C0, written C3 80. Control bytes give one space each. The literal behind
  // 0x9F is split because the e would be read as a further hex digit.
  const char* const utf8Cases[][2] = {
      {"Caf\xe9 \x93Quorv\x94", "Caf\xc3\xa9 \xe2\x80\x9cQuorv\xe2\x80\x9d"},  // code page 1252
      {"Gr\xc3\xbc\xc3\x9f"
       "e",
       "Gr\xc3\xbc\xc3\x9f"
       "e"},                                               // UTF-8 already
      {"\xc0\xaf overlong", "\xc3\x80\xc2\xaf overlong"},  // no UTF-8 after all
      {"\xed\xa0\x80 surrogate", "\xc3\xad\xc2\xa0\xe2\x82\xac surrogate"},
      {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},  // undefined in 1252
      {"Line\r\nbreak\t\xe9", "Line  break \xc3\xa9"},
      {"", ""},
  };
  for (const auto& c : utf8Cases) EXPECT_EQ(appended(appendUtf8Text, c[0]), c[1]) << c[0];
}

TEST(WarcTexts, RecordCodingsAreTheFieldsBehindTheType) {
  // A record's tail from the type's field on: each field a little-endian
  // length counting the NUL, then its bytes.
  auto field = [](const std::string& text, int32_t extra = 0) {
    // "gzip" gets the length 5; an empty text gets 0 and no bytes, not even a NUL. extra makes the
    // length claim more than follows: "utf-8" with 20 claims 26 bytes where 6 stand.
    uint32_t length = text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1 + extra);
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(length >> (8 * i));
    return text.empty() ? bytes : bytes + text + '\0';
  };
  struct Case {
    const char* name;
    std::string tail;
    bool read;
    const char* encoding;
    const char* charset;
    bool incomplete;
    uint32_t realLength;
  };
  // The incomplete flag and the real content length behind the charset.
  const std::string complete(5, '\0');
  // The flag 1, then 4A 06 00 00, the little-endian 0x064A. The explicit size keeps the NULs in
  // the string. Cut to four bytes the length is no longer whole, and the record then counts as
  // complete.
  const std::string cut("\x01\x4a\x06\0\0", 5);  // 1610 bytes
  const Case cases[] = {
      {"both", field("text/html") + field("gzip") + field("iso-8859-1") + complete, true, "gzip", "iso-8859-1",
       false, 0},
      {"neither", field("image/gif") + field("") + field(""), true, "", "", false, 0},
      {"no type", field("") + field("x-gzip") + field(""), true, "x-gzip", "", false, 0},
      {"incomplete", field("image/gif") + field("") + field("") + cut + std::string(18, '\0'), true, "", "", true,
       1610},
      {"incomplete flag, length cut", field("image/gif") + field("") + field("") + cut.substr(0, 4), true, "", "",
       false, 0},
      {"charset past the end", field("text/html") + field("") + field("utf-8", 20), false, "", "", false, 0},
      {"encoding without NUL", field("text/html") + std::string("\x04\0\0\0gzip", 8) + field(""), false, "", "",
       false, 0},
      {"cut after the type", field("text/html"), false, "", "", false, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = std::string(8, '\x01') + c.tail;
    IndexRecord record = {};
    record.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
    record.length = static_cast<uint32_t>(bytes.size());
    // Eight bytes of filler and the four of the type's length put the type's text at 12.
    record.contentType = bytes.data() + 12;
    // Filled with values no case expects, so the checks below show that the reader sets the four
    // fields even where it returns false.
    RecordCodings codings = {nullptr, nullptr, true, 7};
    EXPECT_EQ(readRecordCodings(record, &codings), c.read) << c.name;
    EXPECT_STREQ(codings.encoding, c.encoding) << c.name;
    EXPECT_STREQ(codings.charset, c.charset) << c.name;
    EXPECT_EQ(codings.incomplete, c.incomplete) << c.name;
    EXPECT_EQ(codings.realLength, c.realLength) << c.name;
  }
  // A type that is none of the record's own texts.
  std::string bytes(40, '\0');
  IndexRecord record = {};
  record.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
  record.length = 40;
  // This literal lies outside the 40 bytes, so no field can be looked for behind it.
  record.contentType = "";
  RecordCodings codings;
  EXPECT_FALSE(readRecordCodings(record, &codings));
  EXPECT_STREQ(codings.encoding, "");
}
