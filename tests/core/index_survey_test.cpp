// Live and stale pairs: the hash's chains, from its header and the pages'
// offset tables, tell the pages it reaches from those it has freed.
#include "cache/index_survey.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cache/hash_pages.h"
#include "support/index_files.h"
#include "support/index_reading.h"

using namespace index_testing;

namespace {

// A hash header as the library writes it (big-endian), for pages of 4096
// bytes in one header page.
struct HeaderShape {
  uint32_t version = 2;
  // The survey tests put 1234 here for little-endian pages and 4321 for big-endian ones; the
  // number itself is stored big-endian either way.
  uint32_t order = 1234;
  // This is the number of the last bucket, not a count: 1 means that buckets 0 and 1 exist.
  uint32_t maxBucket = 1;
  // Running totals of overflow pages by split point. Slots not given stay as makeHeaderPage left
  // them.
  std::vector<uint32_t> spares = {};
  std::vector<uint16_t> bitmaps = {};
};

// Fills in the fields the tests depend on, at fixed offsets. The spares start at 68 with 4 bytes
// each and the bitmap addresses at 196, so there is room for 32 spares; a longer list would run
// into the bitmaps.
Bytes makeHashHeader(const HeaderShape& shape) {
  Bytes header = makeHeaderPage(kPage, 0x10);
  putBig32(header, 4, shape.version);
  putBig32(header, 8, shape.order);
  putBig32(header, 12, kPage);
  putBig32(header, 16, 12);  // page shift
  putBig32(header, 40, shape.maxBucket);
  putBig32(header, 60, 1);  // header pages
  for (size_t i = 0; i < shape.spares.size(); ++i) putBig32(header, 68 + 4 * i, shape.spares[i]);
  for (size_t i = 0; i < shape.bitmaps.size(); ++i) {
    header[196 + 2 * i] = static_cast<uint8_t>(shape.bitmaps[i] >> 8);
    header[197 + 2 * i] = static_cast<uint8_t>(shape.bitmaps[i]);
  }
  return header;
}

// Adds the entry pair the library ends a page with when the bucket goes on
// on an overflow page: the page's address and the marker 0.
Bytes withLink(Bytes page, uint16_t address) {
  // The count is read low byte first, so the page must still be little-endian here; bigEndianTable
  // may only be applied afterwards. A page with one pair has n = 2: the address goes to offset 6,
  // the marker to offset 8, and the count becomes 4. The page is taken by value, so the caller's
  // copy stays without a link.
  uint16_t n = static_cast<uint16_t>(page[0] | page[1] << 8);
  put16(page, 2 + 2 * n, address);
  put16(page, 4 + 2 * n, 0);
  put16(page, 0, static_cast<uint16_t>(n + 2));
  return page;
}

// A page that holds only an offset table: the count, the entries, the free
// space.
Bytes tablePage(const std::vector<uint16_t>& entries, uint16_t freeSpace) {
  // For the entries {2052, 0} and free space 4000 the page starts with the 16-bit values 2, 2052,
  // 0, 4000. No key or data bytes follow, which is enough for chainLink, as it is tested on the
  // table alone.
  Bytes page(kPage, 0);
  put16(page, 0, static_cast<uint16_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) put16(page, 2 + 2 * i, entries[i]);
  put16(page, 2 + 2 * entries.size(), freeSpace);
  return page;
}

// Big items' markers, and the overflow addresses of the first split point:
// with no spare pages before it, address 2049 + k is page 3 + k.
constexpr uint16_t kPartialKey = 1, kFullKey = 2, kFullKeyAndData = 3;
// The address keeps the split point in the bits from 11 up and the page's number within it below:
// 2049 is (1 << 11) | 1. Page 4 thus becomes 2050 and page 9 becomes 2055. Valid only for page 3
// and later.
uint16_t overflowAddress(uint32_t page) { return static_cast<uint16_t>(2049 + page - 3); }

// A pair too long for a page, its URL and its record padded.
Pair bigPair(const std::string& url, const std::string& file, size_t urlPad, size_t recordPad) {
  RecordShape shape;
  shape.file = file;
  shape.c = std::string(recordPad, 'c');
  return Pair{makeKey(url + std::string(urlPad, 'x')), makeRecord(shape)};
}

// A big item laid out as the library lays one out, on the pages from
// overflow address `first` on: the key from the first page's end down, over
// as many pages as it takes; below its last bytes the data's first ones
// (marker 3), or none on a page the key fills (marker 2); then the data,
// each page's from its end down, marker 2 while more follows and 3 on the
// last page. Entry 3 names the next page, on the last one the page the
// bucket goes on to (`after`, with the marker 0; none for 0). The free space
// and the lowest offset follow the table.
std::vector<Bytes> bigItemPages(const Pair& pair, uint16_t first, uint16_t after) {
  constexpr uint32_t kTableEnd = 14;
  std::vector<Bytes> pages;
  size_t key = 0, data = 0;
  while (key < pair.key.size() || data < pair.data.size()) {
    Bytes page(kPage, 0);
    uint32_t top = kPage, lowest;
    uint16_t marker, dataBegin = 0;
    bool keyPage = key < pair.key.size();
    if (keyPage) {
      size_t piece = std::min<size_t>(pair.key.size() - key, kPage - kTableEnd);
      top = static_cast<uint32_t>(kPage - piece);
      std::copy(pair.key.begin() + key, pair.key.begin() + key + piece, page.begin() + top);
      key += piece;
      marker = key < pair.key.size() ? kPartialKey : top == kTableEnd ? kFullKey : kFullKeyAndData;
      lowest = top;
      if (marker == kFullKeyAndData) {
        size_t below = std::min<size_t>(pair.data.size() - data, top - kTableEnd);
        lowest = static_cast<uint32_t>(top - below);
        std::copy(pair.data.begin() + data, pair.data.begin() + data + below, page.begin() + lowest);
        data += below;
        dataBegin = static_cast<uint16_t>(lowest);
      }
    } else {
      size_t piece = std::min<size_t>(pair.data.size() - data, kPage - kTableEnd);
      top = lowest = static_cast<uint32_t>(kPage - piece);
      std::copy(pair.data.begin() + data, pair.data.begin() + data + piece, page.begin() + top);
      data += piece;
      marker = data < pair.data.size() ? kFullKey : kFullKeyAndData;
    }
    bool last = key == pair.key.size() && data == pair.data.size();
    uint16_t next = last ? after : static_cast<uint16_t>(first + pages.size() + 1);
    std::vector<uint16_t> entries = {static_cast<uint16_t>(top), marker};
    if (next) entries.insert(entries.end(), {next, keyPage ? dataBegin : uint16_t{0}});
    page[0] = static_cast<uint8_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) put16(page, 2 + 2 * i, entries[i]);
    uint32_t tableEnd = static_cast<uint32_t>(2 * (entries.size() + 3));
    put16(page, 2 + 2 * entries.size(), static_cast<uint16_t>(lowest - tableEnd));
    put16(page, 4 + 2 * entries.size(), static_cast<uint16_t>(lowest));
    pages.push_back(page);
  }
  return pages;
}

// Only the first key byte changes, so the URL text and the data stay as makePair wrote them. The
// survey has to count the pair in damagedRecords and hand out nothing for it.
Pair damagedPair(const std::string& url, const std::string& file) {
  Pair pair = makePair(url, file);
  pair.key[0] += 1;
  return pair;
}

// A key that is bare text without a terminator, with four zero bytes as data. The survey must pass
// over it silently: page 1 holds this pair and a damaged one, yet damagedRecords is expected to be
// 1.
Pair bookkeepingPair() {
  Pair pair;
  appendText(pair.key, "INT_DiskCacheSize", false);
  pair.data = Bytes(4, 0);
  return pair;
}

// Buckets 0 and 1 on pages 1 and 2. Bucket 0 goes on to page 3, bucket 1
// through a big item on pages 7 and 8 to page 9. Page 4 is the free-page
// bitmap, pages 5 and 6 are overflow pages the hash has freed.
struct HandMadeHash {
  HeaderShape header;
  bool bigEndian = false;
  int32_t page3LinksTo = -1;  // a link the library never writes
  // Damage done to the pages (the first is page 1) before they are put
  // together.
  std::function<void(std::vector<Bytes>&)> damage;
};

// The big item of pages 7 and 8: its key and its record's first bytes on
// page 7, the rest of the record on page 8.
const Pair kBigPair = bigPair("http://big.test/", "G.HTM", 40, 4900);

Bytes makeHandMadeIndex(const HandMadeHash& shape) {
  HeaderShape header = shape.header;
  header.bitmaps = {overflowAddress(4)};
  if (shape.bigEndian) header.order = 4321;
  Bytes page3 = makePage(kPage, {makePair("http://c.test/", "C.HTM")});
  if (shape.page3LinksTo >= 0) page3 = withLink(page3, static_cast<uint16_t>(shape.page3LinksTo));
  std::vector<Bytes> pages = {
      withLink(makePage(kPage, {makePair("http://a.test/", "A.HTM"), makePair("http://missing.test/", "M.HTM"),
                                bookkeepingPair(), damagedPair("http://damaged.test/", "A.HTM")}),
               overflowAddress(3)),
      withLink(makePage(kPage, {makePair("http://b.test/", "B.HTM")}), overflowAddress(7)),
      page3,
      makePage(kPage, {makePair("http://bitmap.test/", "X.HTM")}),
      makePage(kPage, {makePair("http://d.test/", "D.HTM"), makePair("http://e.test/", "E.HTM")}),
      makePage(kPage, {makePair("http://a.test/", "A.HTM")}),
  };
  std::vector<Bytes> item = bigItemPages(kBigPair, overflowAddress(7), overflowAddress(9));
  pages.insert(pages.end(), item.begin(), item.end());
  pages.push_back(makePage(kPage, {makePair("http://f.test/", "F.HTM")}));
  if (shape.damage) shape.damage(pages);
  std::vector<Bytes> parts = {makeHashHeader(header)};
  for (const Bytes& page : pages) parts.push_back(shape.bigEndian ? bigEndianTable(page) : page);
  return concatenate(parts);
}

const std::vector<std::string> kCacheFiles = {"A.HTM", "B.HTM", "C.HTM", "D.HTM", "F.HTM", "G.HTM", "X.HTM"};

struct SurveyedPair {
  std::string url;
  PairPlace place;
  bool listed;
  bool bigItem = false;
  bool operator==(const SurveyedPair& other) const {
    return url == other.url && place == other.place && listed == other.listed && bigItem == other.bigItem;
  }
};

// Serves both as the result and as the state the callbacks reach through their user pointer.
// openedFirst starts true and turns false for good once a pair arrives before the opening
// callback; without pairs it stays true, so the test checks opened as well.
struct Survey {
  MessageCode code;
  IndexFacts facts;
  std::vector<SurveyedPair> pairs;
  bool openedFirst = true;
  bool opened = false;
  int32_t stopAfter = -1;
};

Survey survey(const std::string& directory, int32_t stopAfter = -1, IndexNames names = IndexNames::WindowsOnly) {
  Survey result;
  result.stopAfter = stopAfter;
  SurveyConsumer consumer{[](const IndexFacts&, void* user) { static_cast<Survey*>(user)->opened = true; },
                          [](const IndexRecord&, char* url, PairPlace place, const char* listedName, bool bigItem,
                             void* user) {
                            Survey* s = static_cast<Survey*>(user);
                            const bool listed = listedName != nullptr;
                            s->openedFirst = s->openedFirst && s->opened;
                            s->pairs.push_back(SurveyedPair{url, place, listed, bigItem});
                            return s->stopAfter < 0 || static_cast<int32_t>(s->pairs.size()) < s->stopAfter;
                          },
                          nullptr};
  result.code = surveyCacheIndex(directory.c_str(), names, consumer, &result, &result.facts);
  return result;
}

constexpr PairPlace kLive = PairPlace::Live, kStale = PairPlace::Stale;
const std::string kBigUrl = "http://big.test/" + std::string(40, 'x');

}  // namespace

TEST(HashPages, PlacesBucketsAndOverflowPagesAsTheLibraryDoes) {
  // The header of a library-written index of 1,500 entries: its bucket 77
  // lies on page 92, the bitmap (address 2049) on page 3, the overflow
  // pages of split point 7 from page 143 on.
  HeaderShape shape;
  shape.maxBucket = 77;
  // A bucket's page is its number, plus the header pages, plus the overflow pages of the earlier
  // split points. Bucket 77 has 14 of them before it: 77 + 1 + 14 = 92. Bucket 2 has 2: 2 + 1 + 2
  // = 5.
  shape.spares = {0, 2, 2, 3, 6, 9, 14, 23};
  Bytes header = makeHashHeader(shape);
  HashLayout layout;
  ASSERT_TRUE(readHashLayout(header.data(), kHashHeaderSize, kPage, &layout));
  struct Case {
    uint32_t bucket;
    int64_t page;
  } buckets[] = {{0, 1}, {1, 2}, {2, 5}, {3, 6}, {4, 7}, {7, 10}, {8, 12}, {77, 92}, {127, 142}};
  for (const Case& c : buckets) EXPECT_EQ(bucketPage(layout, c.bucket), c.page) << c.bucket;
  // An overflow page is counted from the last bucket before its split point. (7 << 11) | 9 is the
  // ninth page after bucket 127 on page 142, so 151. Split point 32 lies past the 32 spares and
  // gives kNoPage.
  struct Address {
    uint32_t address;
    int64_t page;
  } addresses[] = {{2049, 3}, {2050, 4}, {4097, 7}, {(7 << 11) | 1, 143}, {(7 << 11) | 9, 151}, {32u << 11, kNoPage}};
  for (const Address& a : addresses) EXPECT_EQ(overflowPage(layout, a.address), a.page) << a.address;
}

TEST(HashPages, RefusesHeadersThatCannotPlaceThePages) {
  // Each case spoils one field of an otherwise sound header, so a refusal can come from that field
  // alone. A shift of 11 contradicts the page size of 4096, which is 1 << 12.
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t value;
  } cases[] = {
      {"version 3", 4, 3},
      {"other page size", 12, 2048},
      {"shift off", 16, 11},
      {"no header page", 60, 0},
      {"negative highest bucket", 40, 0x80000000},
  };
  HashLayout layout;
  Bytes sound = makeHashHeader(HeaderShape{});
  EXPECT_TRUE(readHashLayout(sound.data(), kHashHeaderSize, kPage, &layout));
  // One byte too few must be refused, and so must a page size from the caller that differs from
  // the header's own.
  EXPECT_FALSE(readHashLayout(sound.data(), kHashHeaderSize - 1, kPage, &layout));
  EXPECT_FALSE(readHashLayout(sound.data(), kHashHeaderSize, 2 * kPage, &layout));
  for (const Case& c : cases) {
    Bytes header = sound;
    putBig32(header, c.offset, c.value);
    EXPECT_FALSE(readHashLayout(header.data(), kHashHeaderSize, kPage, &layout)) << c.what;
  }
}

TEST(HashPages, FollowsOverflowLinksAndBigItems) {
  HashLayout layout;
  Bytes header = makeHashHeader(HeaderShape{});
  ASSERT_TRUE(readHashLayout(header.data(), kHashHeaderSize, kPage, &layout));
  Bytes pairs = makePage(kPage, {makePair("http://a.test/", "A.HTM"), makePair("http://b.test/", "B.HTM")});
  // The marker in the second entry decides whether the page belongs to a big item. Two cases
  // differ mainly in their end: with 10 as the fourth entry and no free space the data goes on
  // (Inner), with free space 1990 it ends here (Last). A partial-key marker behind ordinary
  // entries makes the page link nowhere, even though its table ends in 2051, 0.
  struct Case {
    const char* what;
    Bytes page;
    int64_t next;
    BigItemPart part;
  } cases[] = {
      {"pairs only", pairs, kNoPage, BigItemPart::None},
      {"pairs and a link", withLink(pairs, 2050), 4, BigItemPart::None},
      {"only a link", tablePage({2052, 0}, 4000), 6, BigItemPart::None},
      {"empty", tablePage({}, 4090), kNoPage, BigItemPart::None},
      {"big item, key goes on", tablePage({14, kPartialKey, 2051, 0}, 0), 5, BigItemPart::Inner},
      {"big item, data goes on", tablePage({14, kFullKeyAndData, 2051, 10}, 0), 5, BigItemPart::Inner},
      {"big item ends with room", tablePage({3000, kFullKeyAndData, 2051, 2000}, 1990), 5, BigItemPart::Last},
      {"big item ends with a link", tablePage({2000, kFullKeyAndData, 2052, 0}, 0), 6, BigItemPart::Last},
      {"big item ends the bucket", tablePage({20, kFullKeyAndData}, 0), kNoPage, BigItemPart::Last},
      {"big item behind pairs", tablePage({4000, 3900, 3800, kPartialKey, 2051, 0}, 0), kNoPage, BigItemPart::None},
      {"odd count", tablePage({2050, 0, 7}, 0), kNoPage, BigItemPart::None},
  };
  for (const Case& c : cases) {
    ChainLink link = chainLink(layout, c.page.data(), kPage);
    EXPECT_EQ(link.next, c.next) << c.what;
    EXPECT_EQ(link.part, c.part) << c.what;
  }
  // A count whose table would run off the page links nowhere.
  Bytes huge = tablePage({}, 0);
  // 0x7FFE is even, so the odd-count rule does not catch it; its 32766 entries of two bytes would
  // need 65532 bytes in a page of 4096.
  put16(huge, 0, 0x7FFE);
  EXPECT_EQ(chainLink(layout, huge.data(), kPage).next, kNoPage);
}

TEST(IndexSurvey, TellsLivePairsFromStaleOnes) {
  const std::vector<SurveyedPair> expected = {
      {"http://a.test/", kLive, true},  {"http://missing.test/", kLive, false}, {"http://b.test/", kLive, true},
      {"http://c.test/", kLive, true},  {"http://d.test/", kStale, true},       {"http://e.test/", kStale, false},
      {"http://a.test/", kStale, true}, {kBigUrl, kLive, true, true},           {"http://f.test/", kLive, true},
  };
  struct Case {
    const char* what;
    HandMadeHash shape;
  } cases[] = {
      {"as the library writes it", HandMadeHash{}},
      {"big-endian pages", HandMadeHash{HeaderShape{}, true, -1, nullptr}},
      {"a chain that comes back", HandMadeHash{HeaderShape{}, false, 2049 - 2, nullptr}},
      {"a chain that leaves the file", HandMadeHash{HeaderShape{}, false, 2049 + 100, nullptr}},
  };
  for (const Case& c : cases) {
    Survey result = survey(makeCache("cache", makeHandMadeIndex(c.shape), kCacheFiles));
    ASSERT_EQ(result.code, 0) << c.what;
    EXPECT_TRUE(result.opened && result.openedFirst) << c.what;
    EXPECT_TRUE(result.pairs == expected) << c.what;
    const IndexFacts& facts = result.facts;
    EXPECT_STREQ(facts.indexName, "FAT.DB");
    EXPECT_EQ(facts.pageSize, kPage);
    EXPECT_EQ(facts.bigEndianPages, c.shape.bigEndian) << c.what;
    EXPECT_TRUE(facts.hashHeaderSound) << c.what;
    EXPECT_EQ(facts.entriesByVersion[0], 6) << c.what;
    EXPECT_EQ(facts.entriesByVersion[1] + facts.entriesByVersion[2], 0) << c.what;
    EXPECT_EQ(facts.missingFiles, 1) << c.what;
    EXPECT_EQ(facts.damagedRecords, 1) << c.what;
    EXPECT_EQ(facts.bigItems, 1) << c.what;
    EXPECT_EQ(facts.stalePairs, 3) << c.what;
    EXPECT_EQ(facts.totalSize, 5 * 44) << c.what;
  }
}

TEST(IndexSurvey, ABigItemWhoseChainOrLengthsAreDamagedIsADamagedRecord) {
  // Entries of page 7 (the item's first page) and page 8 set to other values.
  using Entries = std::vector<std::pair<size_t, uint16_t>>;
  auto setEntries = [](size_t page, Entries entries) {
    return [=](std::vector<Bytes>& pages) {
      for (const auto& [entry, value] : entries) put16(pages[page - 1], 2 * entry, value);
    };
  };
  // The record begins on page 7 just above its offset table.
  constexpr size_t kRecordStart = 14;
  struct Case {
    const char* what;
    std::function<void(std::vector<Bytes>&)> damage;
    bool damaged;
    int64_t entries;  // page 9 is reached only through the item's last page
  } cases[] = {
      {"sound", nullptr, false, 6},
      {"a loop", setEntries(8, {{2, kFullKey}, {3, overflowAddress(7)}}), true, 4},
      {"a loop on its first page", setEntries(7, {{3, overflowAddress(7)}}), true, 4},
      {"a page beyond the file", setEntries(7, {{3, overflowAddress(200)}}), true, 4},
      {"a page beyond the overflow pages", setEntries(7, {{3, 0xFFFF}}), true, 4},
      {"a page of ordinary pairs in the chain", setEntries(7, {{3, overflowAddress(9)}}), true, 5},
      {"an offset beyond the page", setEntries(8, {{1, kPage + 1}}), true, 5},
      {"data inside the offset table", setEntries(7, {{4, 4}}), true, 5},
      {"data above the key", setEntries(7, {{4, 4090}}), true, 5},
      {"a key piece after the key's end", setEntries(8, {{2, kPartialKey}}), true, 5},
      {"a key that does not end", setEntries(7, {{2, kPartialKey}}), true, 5},
      {"a key shorter than its length field",
       [](std::vector<Bytes>& pages) { pages[6][kPage - kBigPair.key.size()] += 1; }, true, 5},
      {"a record longer than the item", [](std::vector<Bytes>& pages) { pages[6][kRecordStart] += 1; }, true, 5},
  };
  for (const Case& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (bigEndian ? ", big-endian" : ""));
      HandMadeHash shape;
      shape.bigEndian = bigEndian;
      shape.damage = c.damage;
      Survey result = survey(makeCache("cache", makeHandMadeIndex(shape), kCacheFiles));
      ASSERT_EQ(result.code, 0);
      bool read = std::find(result.pairs.begin(), result.pairs.end(), SurveyedPair{kBigUrl, kLive, true, true}) !=
                  result.pairs.end();
      EXPECT_EQ(read, !c.damaged);
      EXPECT_EQ(result.facts.damagedRecords, c.damaged ? 2 : 1);
      EXPECT_EQ(result.facts.bigItems, 1);
      EXPECT_EQ(result.facts.entriesByVersion[0], c.entries);
    }
  }
}

TEST(IndexSurvey, WithoutASoundHashHeaderEveryPageIsLive) {
  HandMadeHash shape;
  // The pages and their links stay intact, so only the refused header can change the outcome.
  shape.header.version = 7;
  std::string folder = makeCache("cache", makeHandMadeIndex(shape), kCacheFiles);
  Survey result = survey(folder);
  ASSERT_EQ(result.code, 0);
  EXPECT_FALSE(result.facts.hashHeaderSound);
  EXPECT_EQ(result.facts.stalePairs, 0);
  // The plain walk's pairs, the bitmap page's included.
  std::vector<std::string> live;
  for (const SurveyedPair& pair : result.pairs) {
    EXPECT_EQ(pair.place, kLive) << pair.url;
    // readIndex is compared with the listed pairs only, which leaves out those whose files are
    // missing.
    if (pair.listed) live.push_back(pair.url);
  }
  EXPECT_EQ(live, urlsOf(readIndex(folder)));
}

TEST(IndexSurvey, StopsWhenAskedAndRefusesInvalidDirectories) {
  std::string folder = makeCache("cache", makeHandMadeIndex(HandMadeHash{}), kCacheFiles);
  Survey stopped = survey(folder, 3);
  EXPECT_EQ(stopped.code, -1);
  EXPECT_EQ(stopped.pairs.size(), 3u);
  // The Unix cache is refused here only because survey() looks for Windows names by default; the
  // same folder is accepted below with WindowsOrUnix.
  for (const std::string& path : {std::string(), folder + "/missing", fixture("versions-unix")}) {
    Survey invalid = survey(path);
    EXPECT_EQ(invalid.code, 0x100310) << path;
    EXPECT_FALSE(invalid.opened) << path;
  }
  Survey unixCache = survey(fixture("versions-unix"), -1, IndexNames::WindowsOrUnix);
  EXPECT_EQ(unixCache.code, 0);
  EXPECT_STREQ(unixCache.facts.indexName, "index.db");
  EXPECT_TRUE(unixCache.facts.bigEndianPages);
}
