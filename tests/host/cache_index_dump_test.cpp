// The reader against an independent one: db_dump185, which walks FAT.DB
// through the Berkeley DB 1.85 library itself. What the reader hands on must
// be exactly the library's pairs minus the bookkeeping keys, the big items
// (pairs too long for a page, which the reader does not read) and the
// entries whose cache file is missing.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/index_reading.h"

using namespace index_testing;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes fromHex(const std::string& line) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < line.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The pairs in db_dump185's "bytevalue" format: header lines up to
// HEADER=END, then a line of hex digits for each key and each data item.
std::vector<std::pair<Bytes, Bytes>> dumpPairs(const std::string& index) {
  std::vector<std::pair<Bytes, Bytes>> pairs;
  std::string command = std::string(ZEVO_DB_DUMP185) + " '" + index + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return pairs;
  std::vector<std::string> lines;
  std::string line;
  int c;
  while ((c = fgetc(pipe)) != EOF) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  auto body = std::find(lines.begin(), lines.end(), "HEADER=END");
  EXPECT_NE(body, lines.end());
  if (body == lines.end()) return pairs;
  for (auto at = body + 1; at != lines.end() && at + 1 != lines.end(); at += 2)
    pairs.emplace_back(fromHex(*at), fromHex(*(at + 1)));
  return pairs;
}

std::string lowerCase(std::string text) {
  for (char& ch : text) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

TEST(CacheIndexAgainstTheLibrary, HandsOnTheLibrarysPairsThatLieOnPages) {
  // A pair fits on an empty 4096-byte page of the library when its key and
  // data and their four bytes of offsets fit beside the page's bookkeeping;
  // the fixtures keep well away from the limit either way.
  constexpr size_t kBigItem = 4096 - 64;
  for (const char* name : {"basic", "busyhost", "bigitems", "nofiles", "generated"}) {
    std::string folder = fixture(name);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.insert(lowerCase(entry.path().filename().string()));
    }
    std::vector<std::pair<Bytes, Bytes>> pairs = dumpPairs(folder + "/FAT.DB");
    ASSERT_FALSE(pairs.empty()) << name;
    std::multiset<std::pair<std::string, std::string>> expected;
    size_t bigItems = 0, internal = 0;
    for (const auto& [key, data] : pairs) {
      if (key.size() >= 4 && std::equal(key.begin(), key.begin() + 4, "INT_")) {
        ++internal;
        continue;
      }
      if (key.size() + data.size() > kBigItem) {
        ++bigItems;
        continue;
      }
      ASSERT_GT(key.size(), 8u);
      ASSERT_GT(data.size(), 33u);
      std::string url(reinterpret_cast<const char*>(key.data() + 8));
      std::string file(reinterpret_cast<const char*>(data.data() + 33));
      if (files.count(lowerCase(file))) expected.emplace(url, file);
    }
    EXPECT_EQ(internal, 3u) << name;
    if (std::string(name) == "bigitems") {
      EXPECT_EQ(bigItems, 2u);
    }

    Reading reading = readIndex(folder);
    ASSERT_EQ(reading.code, 0) << name;
    std::multiset<std::pair<std::string, std::string>> got;
    for (const HandedEntry& entry : reading.entries) got.emplace(entry.url, entry.file);
    EXPECT_EQ(got, expected) << name;
    EXPECT_EQ(reading.entries.size(), expected.size()) << name;
  }
}
