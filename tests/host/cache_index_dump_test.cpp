// The reader against an independent one: db_dump185, which walks the index
// through the Berkeley DB 1.85 library itself. What the reader hands on must
// be exactly the library's pairs minus the bookkeeping keys, the big items
// (pairs too long for a page, which the program's walk over the pages does
// not read, and the survey reads from their chains) and the entries whose
// cache file is missing; the stale pairs of freed pages, which the library
// does not see, are what a walk over every page adds.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cache/index_survey.h"
#include "support/index_reading.h"

using namespace index_testing;

namespace {

using Bytes = std::vector<uint8_t>;

int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

Bytes fromHex(const std::string& line) {
  Bytes bytes;
  bytes.reserve(line.size() / 2);
  for (size_t i = 0; i + 1 < line.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(hexValue(line[i]) << 4 | hexValue(line[i + 1])));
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
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    for (const char* at = buffer; at < buffer + got;) {
      const char* end = static_cast<const char*>(memchr(at, '\n', static_cast<size_t>(buffer + got - at)));
      line.append(at, end ? end : buffer + got);
      if (!end) break;
      lines.push_back(std::move(line));
      line.clear();
      at = end + 1;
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

// The cache files of a fixture, in lower case: for a Unix cache also those
// in its subfolders, as "0A/name".
std::set<std::string> cacheFiles(const std::string& folder, const std::string& prefix = "") {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file()) {
      files.insert(lowerCase(prefix + name));
    } else if (prefix.empty() && entry.is_directory()) {
      std::set<std::string> inner = cacheFiles(entry.path().string(), name + "/");
      files.insert(inner.begin(), inner.end());
    }
  }
  return files;
}

std::string indexOf(const std::string& folder) {
  return std::filesystem::exists(folder + "/FAT.DB") ? folder + "/FAT.DB" : folder + "/index.db";
}

// A pair fits on an empty 4096-byte page of the library when its key and
// data and their four bytes of offsets fit beside the page's bookkeeping;
// the fixtures keep well away from the limit either way.
constexpr size_t kBigItem = 4096 - 64;

bool isBookkeeping(const Bytes& key) { return key.size() >= 4 && std::equal(key.begin(), key.begin() + 4, "INT_"); }

using UrlsAndFiles = std::multiset<std::pair<std::string, std::string>>;

}  // namespace

TEST(CacheIndexAgainstTheLibrary, HandsOnTheLibrarysPairsThatLieOnPages) {
  for (const char* name : {"basic", "busyhost", "bigitems", "nofiles", "generated", "versions", "versions-unix"}) {
    std::string folder = fixture(name);
    std::set<std::string> files = cacheFiles(folder);
    std::vector<std::pair<Bytes, Bytes>> pairs = dumpPairs(indexOf(folder));
    ASSERT_FALSE(pairs.empty()) << name;
    UrlsAndFiles expected;
    size_t bigItems = 0, internal = 0;
    for (const auto& [key, data] : pairs) {
      if (isBookkeeping(key)) {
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
      // The records the reader skips on purpose: versions it does not know,
      // lengths that do not fit.
      if (url.find("://skip.test/") != std::string::npos) continue;
      if (files.count(lowerCase(file))) expected.emplace(url, file);
    }
    EXPECT_EQ(internal, 3u) << name;
    if (std::string(name) == "bigitems") {
      EXPECT_EQ(bigItems, 2u);
    }

    Reading reading = readIndex(folder, -1, IndexNames::WindowsOrUnix);
    ASSERT_EQ(reading.code, 0) << name;
    UrlsAndFiles got;
    for (const HandedEntry& entry : reading.entries) got.emplace(entry.url, entry.file);
    EXPECT_EQ(got, expected) << name;
    EXPECT_EQ(reading.entries.size(), expected.size()) << name;
  }
}

// The library's pairs are exactly the live ones, big items too; what the
// walk over every page hands on besides lies on pages the hash has freed.
void expectLivePairsAreTheLibrarys(const std::string& folder) {
  std::set<std::string> files = cacheFiles(folder);
  UrlsAndFiles expected, expectedBig;
  int64_t sound = 0, bigItems = 0, skipped = 0, byVersion[3] = {};
  for (const auto& [key, data] : dumpPairs(indexOf(folder))) {
    if (isBookkeeping(key)) continue;
    bool big = key.size() + data.size() > kBigItem;
    bigItems += big;
    std::string url(reinterpret_cast<const char*>(key.data() + 8));
    if (url.find("://skip.test/") != std::string::npos) {
      ++skipped;
      continue;
    }
    ++sound;
    ++byVersion[data[4] - 3];
    std::string file(reinterpret_cast<const char*>(data.data() + 33));
    if (files.count(lowerCase(file))) (big ? expectedBig : expected).emplace(url, file);
  }
  expected.insert(expectedBig.begin(), expectedBig.end());
  struct Seen {
    UrlsAndFiles live, big, stale, staleListed;
  } seen;
  IndexFacts facts;
  SurveyConsumer consumer{nullptr,
                          [](const IndexRecord& record, char* url, PairPlace place, const char* listedName, bool big,
                             void* user) {
                            Seen* s = static_cast<Seen*>(user);
                            const bool listed = listedName != nullptr;
                            auto pair = std::make_pair(std::string(url), std::string(record.localFileName));
                            if (place == PairPlace::Live && listed) s->live.insert(pair);
                            if (place == PairPlace::Live && listed && big) s->big.insert(pair);
                            if (place == PairPlace::Stale) s->stale.insert(pair);
                            if (place == PairPlace::Stale && listed) s->staleListed.insert(pair);
                            return true;
                          },
                          nullptr};
  ASSERT_EQ(surveyCacheIndex(folder.c_str(), IndexNames::WindowsOrUnix, consumer, &seen, &facts), 0);
  EXPECT_TRUE(facts.hashHeaderSound);
  EXPECT_EQ(seen.live, expected);
  EXPECT_EQ(seen.big, expectedBig);
  EXPECT_EQ(facts.entriesByVersion[0] + facts.entriesByVersion[1] + facts.entriesByVersion[2], sound);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(facts.entriesByVersion[v], byVersion[v]) << "version " << v + 3;
  EXPECT_EQ(facts.bigItems, bigItems);
  EXPECT_EQ(facts.damagedRecords, skipped);
  EXPECT_EQ(facts.stalePairs, static_cast<int64_t>(seen.stale.size()));

  // The program's walk reads no big item.
  Reading walk = readIndex(folder, -1, IndexNames::WindowsOrUnix);
  UrlsAndFiles walked;
  for (const HandedEntry& entry : walk.entries) walked.emplace(entry.url, entry.file);
  UrlsAndFiles both = seen.staleListed;
  for (const auto& pair : seen.live)
    if (!seen.big.count(pair)) both.insert(pair);
  EXPECT_EQ(walked, both);
}

TEST(CacheIndexAgainstTheLibrary, LivePairsAreTheLibrarysAndTheOthersLieOnFreedPages) {
  for (const char* name : {"basic", "busyhost", "bigitems", "bigchains", "bigchains-unix", "generated", "sample",
                           "versions-unix", "mixed", "mixed-unix"}) {
    SCOPED_TRACE(name);
    expectLivePairsAreTheLibrarys(fixture(name));
  }
}

// Larger caches with the small buffer cache the browser had, which leaves
// freed pages behind, in both layouts.
TEST(CacheIndexAgainstTheLibrary, LargeCachesHoldStalePairsTheLibraryDoesNotSee) {
  int64_t stalePairs = 0;
  const std::pair<const char*, const char*> kCaches[] = {
      {"10000", ""}, {"10000", "--unix --big-endian"}, {"30000", ""}};
  for (const auto& [count, layout] : kCaches) {
    std::string folder = scratchFolder(std::string("cache-") + count + (*layout ? "-unix" : ""));
    std::string command = std::string(ZEVO_CACHEBUILD) + " --generate " + count +
                          " --hosts 400 --version mixed --cache-size 0 " + layout + " '" + folder + "'";
    ASSERT_EQ(system(command.c_str()), 0) << command;
    SCOPED_TRACE(command);
    expectLivePairsAreTheLibrarys(folder);
    IndexFacts facts;
    ASSERT_EQ(surveyCacheIndex(folder.c_str(), IndexNames::WindowsOrUnix, SurveyConsumer{}, nullptr, &facts), 0);
    stalePairs += facts.stalePairs;
    std::filesystem::remove_all(folder);
  }
  EXPECT_GT(stalePairs, 0);
}
