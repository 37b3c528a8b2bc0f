// Indexes of every browser version: records of format versions 3, 4 and 5
// in one index, https pages included, and the Unix caches (index.db, big-
// endian pages, cache files in subfolders).
#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cache/cache_index.h"
#include "support/index_files.h"
#include "support/index_reading.h"

using namespace index_testing;

namespace {

// Lets the tests compare complete lists without depending on the order in which an index hands out
// its entries.
std::vector<HandedEntry> sorted(std::vector<HandedEntry> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The entries without their file names, which differ between the layouts.
std::vector<HandedEntry> withoutFiles(std::vector<HandedEntry> entries) {
  // The names are cleared before sorting, so that they cannot influence the order of entries that
  // are then compared without them.
  for (HandedEntry& entry : entries) entry.file.clear();
  return sorted(entries);
}

// Sets nothing but the order number on top of makeHeaderPage, which shows that reading an index
// needs no complete hash header.
Bytes headerWithByteOrder(uint32_t order) {
  Bytes header = makeHeaderPage(kPage, 0x10);
  putBig32(header, 8, order);
  return header;
}

// Three entries of version 3, four of version 4 and six of version 5, shared by the Windows and
// the Unix fixture. The second field is empty to match what withoutFiles leaves. An entry without
// a content type is still expected, with an empty text in its place.
const std::vector<HandedEntry> kVersionsEntries = {
    {"http://www.quorv.com/v3/", "", "text/html", 31, 846806400, 852883200, 854755200},
    {"https://secure.quorv.com/v3/login.html", "", "text/html", 32, 0, 852940800, 0},
    {"http://www.quorv.com/v3/find.cgi", "", "text/html", 33, 0, 853027200, 0},
    {"http://www.quorv.com/v4/", "", "text/html", 41, 865123200, 868492800, 870393600},
    {"https://secure.quorv.com/v4/account.html", "", "text/html", 42, 0, 868579200, 0},
    {"http://www.quorv.com/v4/logo.gif", "", "image/gif", 43, 0, 868665600, 0},
    {"http://www.quorv.com/v4/padded.txt", "", "text/plain", 44, 0, 868752000, 0},
    {"http://www.quorv.com/v5/", "", "text/html", 51, 907200000, 910656000, 912470400},
    {"https://secure.quorv.com/v5/account.html", "", "text/html", 52, 0, 910742400, 0},
    {"https://secure.quorv.com/v5/pay.cgi", "", "text/plain", 53, 0, 910828800, 0},
    {"http://www.quorv.com/v5/photo.jpg", "", "image/jpeg", 54, 0, 910915200, 0},
    {"http://www.quorv.com/v5/untyped", "", "", 5500, 0, 911001600, 0},
    {"http://www.quorv.com/v5/padded.css", "", "text/css", 56, 0, 911088000, 0},
};

}  // namespace

TEST(IndexVersions, EveryVersionGivesItsFieldsAndUnknownOnesAreSkipped) {
  Reading reading = readIndex(fixture("versions"));
  ASSERT_EQ(reading.code, 0);
  // Whole lists are compared, so a record of an unknown version that slipped through would fail
  // the test as one entry too many.
  EXPECT_EQ(withoutFiles(reading.entries), sorted(kVersionsEntries));
}

TEST(IndexVersions, TheUnixCacheHoldsTheSameEntriesInSubfolders) {
  std::string unixCache = fixture("versions-unix");
  // Without the second argument only the Windows index name counts, so the check and readIndex
  // both refuse this folder.
  EXPECT_FALSE(isValidCacheDirectory(unixCache.c_str()));
  EXPECT_TRUE(isValidCacheDirectory(unixCache.c_str(), IndexNames::WindowsOrUnix));
  EXPECT_EQ(readIndex(unixCache).code, 0x100310);
  Reading reading = readIndex(unixCache, -1, IndexNames::WindowsOrUnix);
  ASSERT_EQ(reading.code, 0);
  EXPECT_EQ(withoutFiles(reading.entries), sorted(kVersionsEntries));
  for (const HandedEntry& entry : reading.entries) {
    // The name is relative to the cache folder: two characters for the subfolder, then "/cache"
    // from position 2.
    EXPECT_EQ(entry.file.substr(2, 6), "/cache") << entry.file;
    EXPECT_TRUE(std::filesystem::is_regular_file(unixCache + "/" + entry.file)) << entry.file;
  }
  // The Windows index is the one read where both are there.
  EXPECT_TRUE(isValidCacheDirectory(fixture("versions").c_str(), IndexNames::WindowsOrUnix));
}

TEST(IndexVersions, OnlyTwoHexDigitSubfoldersOfAUnixCacheAreListed) {
  // The five pairs differ in the form of their file names: a hex subfolder, one that is not hex,
  // no subfolder, two levels, and lower-case hex digits.
  Bytes index =
      concatenate({makeHeaderPage(kPage, 0x10),
                   makePage(kPage, {makePair("http://a.test/", "0A/a.html"), makePair("http://b.test/", "xy/b.html"),
                                    makePair("http://c.test/", "c.html"), makePair("http://d.test/", "0A/0B/d.html"),
                                    makePair("http://e.test/", "ff/e.html")})});
  std::string unixCache = scratchFolder("unix");
  for (const char* folder : {"0A", "xy", "ff", "0A/0B"}) std::filesystem::create_directories(unixCache + "/" + folder);
  // The pages are little-endian although the index bears the Unix name; the name decides about
  // subfolders, not about the byte order.
  writeBytes(unixCache + "/index.db", index);
  // Every file named in the index is created, so b and d can only be left out because of their
  // paths, not because a file is missing.
  for (const char* file : {"0A/a.html", "xy/b.html", "c.html", "0A/0B/d.html", "ff/e.html"}) {
    writeBytes(unixCache + "/" + file, Bytes{'x'});
  }
  Reading reading = readIndex(unixCache, -1, IndexNames::WindowsOrUnix);
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(urlsOf(reading), (std::vector<std::string>{"http://a.test/", "http://c.test/", "http://e.test/"}));
  // A Windows cache has no subfolders of cache files.
  std::filesystem::rename(unixCache + "/index.db", unixCache + "/FAT.DB");
  // The bytes and the files are unchanged; under the Windows name only the entry directly in the
  // cache folder remains.
  EXPECT_EQ(urlsOf(readIndex(unixCache)), std::vector<std::string>{"http://c.test/"});
}

TEST(IndexVersions, TheHeaderSaysInWhichOrderThePagesAre) {
  Bytes page = makePage(kPage, {makePair("http://one.test/", "ONE.HTM"), makePair("http://two.test/", "TWO.HTM")});
  const std::vector<std::string> both = {"http://one.test/", "http://two.test/"};
  // The table order and the header's order number vary separately. When they disagree, the two
  // pairs' entry count of 4, stored low byte first, reads as 1024 in the other order.
  struct Case {
    const char* what;
    uint32_t order;
    bool bigEndianTable;
    bool read;
  } cases[] = {
      {"little-endian", 1234, false, true},
      {"big-endian", 4321, true, true},
      {"big-endian pages, little-endian header", 1234, true, false},
      {"little-endian pages, big-endian header", 4321, false, false},
      {"no order named: little-endian", 0, false, true},
  };
  for (const Case& c : cases) {
    Bytes index = concatenate({headerWithByteOrder(c.order), c.bigEndianTable ? bigEndianTable(page) : page});
    Reading reading = readIndex(makeCache("cache", index, {"ONE.HTM", "TWO.HTM"}));
    // A mismatch is not an error: the index still reads with code 0 and simply gives no entries.
    EXPECT_EQ(reading.code, 0) << c.what;
    EXPECT_EQ(urlsOf(reading), c.read ? both : std::vector<std::string>{}) << c.what;
  }
}
