// Records of the later format versions, laid out here from the format's
// description rather than by the cache builder: every length prefix is
// followed, and a record whose lengths do not fit is not read.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "cache/cache_index.h"
#include "support/index_files.h"

using namespace index_testing;

namespace {

// A record of version 4 (the version-3 layout and one more string) or 5
// (an SSL status blob in place of the key sizes, the cipher and the
// certificate).
struct LaterShape {
  uint32_t version = 5;
  std::string file = "M0000001.HTM";
  std::string type = "text/html";
  bool secure = false;
  std::string postHeaders;
  std::string services;
  bool trailing = true;  // the string after the real content length is there at all
  uint32_t padding = 0;
  // A length field that runs one byte past the record: "F" (file name), "A"
  // (cipher), "B" (certificate), "I" (SSL status), "P" (post headers), "T"
  // (type), "E" (encoding), "S" (charset), "U" (services).
  std::string overrun;
  bool terminateType = true;
};

Bytes makeLaterRecord(const LaterShape& shape) {
  Bytes record;
  std::vector<std::pair<std::string, size_t>> fields;
  auto text = [&](const char* name, const std::string& value, bool terminate = true) {
    fields.emplace_back(name, record.size());
    append32(record, static_cast<uint32_t>(value.empty() ? 0 : value.size() + (terminate ? 1 : 0)));
    if (!value.empty()) appendText(record, value, terminate);
  };
  append32(record, 0);
  append32(record, shape.version);
  append32(record, 11);  // modified
  append32(record, 22);  // accessed
  append32(record, 33);  // expires
  append32(record, 44);  // content length
  record.push_back(0);
  append32(record, 0);
  text("F", shape.file);
  append32(record, 0);
  record.push_back(1);
  append32(record, shape.secure ? 1 : 0);
  if (shape.version == 5) {
    text("I", shape.secure ? std::string(300, 'S') : "");
  } else {
    append32(record, shape.secure ? 128 : 0);
    append32(record, shape.secure ? 128 : 0);
    text("A", shape.secure ? "RC4-128" : "");
    text("B", shape.secure ? std::string(304, 'C') : "");
  }
  append32(record, shape.postHeaders.empty() ? 0 : 1);
  text("P", shape.postHeaders);
  text("T", shape.type, shape.terminateType);
  text("E", "x-gzip");
  text("S", "iso-8859-1");
  record.push_back(0);
  append32(record, 44);
  if (shape.trailing) text("U", shape.services);
  record.insert(record.end(), shape.padding, 0);
  for (const auto& [name, at] : fields) {
    if (name != shape.overrun) continue;
    uint32_t size = static_cast<uint32_t>(record.size() - (at + 4) + 1);
    for (int i = 0; i < 4; ++i) record[at + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  uint32_t total = static_cast<uint32_t>(record.size());
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(total >> (8 * i));
  return record;
}

LaterShape later(uint32_t version, void (*change)(LaterShape&) = nullptr) {
  LaterShape shape;
  shape.version = version;
  if (change) change(shape);
  return shape;
}

// A record parsed in a buffer of exactly its size (less `cut` bytes), so
// that the sanitizer sees every byte read past it; the buffer lives as long
// as the texts pointing into it.
struct Parsed {
  Bytes extent;
  IndexRecord record{};
  bool ok = false;
};

Parsed parse(const Bytes& record, uint32_t cut = 0) {
  Parsed parsed;
  parsed.extent.assign(record.begin(), record.end() - cut);
  parsed.ok = parseIndexRecord(parsed.extent.data(), static_cast<uint32_t>(parsed.extent.size()), &parsed.record);
  return parsed;
}

}  // namespace

TEST(ParseLaterRecords, ReadsTheFieldsOfVersions4And5) {
  struct Case {
    const char* what;
    LaterShape shape;
    const char* type;
  } cases[] = {
      {"version 4", later(4), "text/html"},
      {"version 4, https", later(4, [](LaterShape& s) { s.secure = true; }), "text/html"},
      {"version 4, services", later(4, [](LaterShape& s) { s.services = "http://services.test/"; }), "text/html"},
      {"version 4, no trailing string", later(4, [](LaterShape& s) { s.trailing = false; }), "text/html"},
      {"version 4, padded", later(4, [](LaterShape& s) { s.padding = 9; }), "text/html"},
      {"version 5", later(5), "text/html"},
      {"version 5, https", later(5, [](LaterShape& s) { s.secure = true; }), "text/html"},
      {"version 5, POST", later(5, [](LaterShape& s) { s.postHeaders = "Content-length: 5\r\n"; }), "text/html"},
      {"version 5, services", later(5, [](LaterShape& s) { s.services = "http://services.test/"; }), "text/html"},
      {"version 5, no trailing string", later(5, [](LaterShape& s) { s.trailing = false; }), "text/html"},
      {"version 5, padded", later(5, [](LaterShape& s) { s.padding = 3; }), "text/html"},
      {"version 5, no type", later(5, [](LaterShape& s) { s.type = ""; }), ""},
      {"version 5, other type", later(5, [](LaterShape& s) { s.type = "image/gif"; }), "image/gif"},
  };
  for (const Case& c : cases) {
    Parsed result = parse(makeLaterRecord(c.shape));
    ASSERT_TRUE(result.ok) << c.what;
    const IndexRecord& parsed = result.record;
    EXPECT_EQ(parsed.version, c.shape.version) << c.what;
    EXPECT_STREQ(parsed.localFileName, "M0000001.HTM") << c.what;
    EXPECT_STREQ(parsed.contentType, c.type) << c.what;
    EXPECT_EQ(parsed.lastModified, 11u) << c.what;
    EXPECT_EQ(parsed.lastAccessed, 22u) << c.what;
    EXPECT_EQ(parsed.expires, 33u) << c.what;
    EXPECT_EQ(parsed.contentLength, 44) << c.what;
  }
}

TEST(ParseLaterRecords, SkipsRecordsWhoseLengthsDoNotFit) {
  struct Case {
    const char* what;
    LaterShape shape;
    uint32_t cut;
  } cases[] = {
      {"file name", later(5, [](LaterShape& s) { s.overrun = "F"; }), 0},
      {"cipher", later(4, [](LaterShape& s) { s.overrun = "A"; }), 0},
      {"certificate", later(4, [](LaterShape& s) { s.overrun = "B"; }), 0},
      {"SSL status", later(5, [](LaterShape& s) { s.overrun = "I"; }), 0},
      {"post headers", later(5, [](LaterShape& s) { s.overrun = "P"; }), 0},
      {"type", later(5, [](LaterShape& s) { s.overrun = "T"; }), 0},
      {"version 4 type", later(4, [](LaterShape& s) { s.overrun = "T"; }), 0},
      {"encoding", later(5, [](LaterShape& s) { s.overrun = "E"; }), 0},
      {"charset", later(4, [](LaterShape& s) { s.overrun = "S"; }), 0},
      {"services", later(5, [](LaterShape& s) { s.overrun = "U"; }), 0},
      {"type without its NUL", later(5, [](LaterShape& s) { s.terminateType = false; }), 0},
      {"ends inside the real content length", later(5, [](LaterShape& s) { s.trailing = false; }), 1},
      {"ends inside the flag", later(4, [](LaterShape& s) { s.trailing = false; }), 5},
  };
  for (const Case& c : cases) EXPECT_FALSE(parse(makeLaterRecord(c.shape), c.cut).ok) << c.what;
  // A record that ends one to three bytes into the trailing string's length
  // has no trailing string: there is no room for one.
  for (uint32_t cut : {1u, 3u}) EXPECT_TRUE(parse(makeLaterRecord(later(5)), cut).ok) << cut;
}

TEST(ParseLaterRecords, SkipsVersionsTheBrowserNeverWrote) {
  for (uint32_t version : {0u, 1u, 2u, 6u, 0x300u, 0x03000000u}) {
    for (bool laterLayout : {false, true}) {
      Bytes record = laterLayout ? makeLaterRecord(later(5)) : makeRecord(RecordShape{});
      for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<uint8_t>(version >> (8 * i));
      EXPECT_FALSE(parse(record).ok) << version;
    }
  }
}

// The layouts differ after the file name: read by the other version's
// layout, a record gives a wrong type or none.
TEST(ParseLaterRecords, EachVersionIsReadByItsOwnLayout) {
  LaterShape secure = later(5, [](LaterShape& s) {
    s.secure = true;
    s.type = "image/png";
  });
  Bytes record = makeLaterRecord(secure);
  Parsed right = parse(record);
  ASSERT_TRUE(right.ok);
  EXPECT_STREQ(right.record.contentType, "image/png");
  auto readAs = [](Bytes bytes, uint8_t version) {
    bytes[4] = version;
    Parsed wrong = parse(bytes);
    return wrong.ok ? std::string(wrong.record.contentType) : std::string("(skipped)");
  };
  EXPECT_NE(readAs(record, 3), "image/png");
  EXPECT_NE(readAs(makeLaterRecord(later(4, [](LaterShape& s) { s.type = "image/png"; })), 5), "image/png");
}
