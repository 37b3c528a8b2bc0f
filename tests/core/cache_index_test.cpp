/*
 * Holds the index reader to fixture caches, to index files built by hand page by page, and to
 * damaged copies of a large fixture. A reading collects the handed-on entries and the final code:
 * 0 when it ran through, -1 when the consumer stopped it, 0x100310 for a folder that is no valid
 * cache. A fault inside an index may cost a pair, the rest of a page or a whole page, but not the
 * reading. Damaged copies are judged by the undamaged reading and the list of files, both taken
 * before the first damage.
 */
#include "cache/cache_index.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/index_files.h"
#include "support/index_reading.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace index_testing;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names of the folder's files, in lower case.
std::set<std::string> listedFiles(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(lowerCase(entry.path().filename().string()));
  }
  return names;
}

// Every handed-on entry names a file of the folder; the sanitizers check
// that nothing was read outside the buffers meanwhile.
void expectSaneEntries(const Reading& reading, const std::set<std::string>& files) {
  // Both sides are lowered, since a record may spell its file otherwise than the disk does. This
  // asks only that the file exists, not that it belongs to the URL, because damage may change
  // either text.
  for (const HandedEntry& entry : reading.entries) EXPECT_EQ(files.count(lowerCase(entry.file)), 1u) << entry.file;
}

}  // namespace

// ---- Validity of a cache directory -----------------------------------------

TEST(CacheIndexValidity, AcceptsOnlyFoldersWithTheMagic) {
  std::string folder = scratchFolder("cache");
  std::filesystem::create_directories(folder + "/plain");
  std::filesystem::create_directories(folder + "/little");
  std::filesystem::create_directories(folder + "/short");
  // A header of full length with a usable page size byte at 14, but with the magic's bytes in
  // little-endian order; only that order can be the reason for the refusal.
  writeBytes(folder + "/little/FAT.DB", Bytes{0x61, 0x15, 0x06, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0});
  Bytes shortHeader = makeHeaderPage(kPage, 0x10);
  // One byte less than the 16 the reader asks for. The magic and byte 14 are still there, so the
  // length alone decides.
  shortHeader.resize(15);
  writeBytes(folder + "/short/FAT.DB", shortHeader);
  struct Case {
    std::string path;
    bool valid;
  } cases[] = {
      {fixture("basic"), true},
      {fixture("basic") + "\\", true},
      {fixture("nofiles"), true},
      {"", false},
      {folder + "/does-not-exist", false},
      {fixture("basic") + "/FAT.DB", false},
      {folder + "/plain", false},
      {folder + "/little", false},
      {folder + "/short", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidCacheDirectory(c.path.c_str()), c.valid) << c.path;
  EXPECT_FALSE(isValidCacheDirectory(nullptr));
}

TEST(CacheIndexValidity, ReadingAnInvalidDirectoryGivesMessage784) {
  std::string folder = scratchFolder("cache");
  // The magic in the wrong byte order again, this time at the head of two full pages, so that the
  // file is not refused for being short.
  writeBytes(folder + "/FAT.DB", concatenate({Bytes{0x61, 0x15, 0x06, 0x00}, Bytes(kPage * 2 - 4, 0)}));
  for (const std::string& path : {std::string(), folder + "/missing", folder, std::string(ZEVO_SCRATCH_DIR)}) {
    Reading reading = readIndex(path);
    // The low 16 bits of the code, 0x0310, are the 784 of the test's name.
    EXPECT_EQ(reading.code, 0x100310) << path;
    EXPECT_TRUE(reading.entries.empty());
  }
  EXPECT_EQ(readCacheIndex(nullptr, collectEntry, nullptr), 0x100310);
}

// ---- The fixture caches ------------------------------------------------------

TEST(CacheIndexFixtures, HandsOnEveryEntryWhoseFileExists) {
  // Left out: gone.html (no file) and folder.html (a folder in its place);
  // Case.html's file is on disk in lower case.
  std::vector<HandedEntry> expected = {
      {"http://www.quorv.com/", "M0000001.HTM", "text/html", 72, 854784000, 857210400, 859852800},
      {"http://www.quorv.com/images/logo.gif", "M0000002.GIF", "image/gif", 310, 851428800, 857210401, 0},
      {"http://www.quorv.com/news/today.html", "M0000003.HTM", "text/html", 9999, 0, 857260800, 0},
      {"ftp://ftp.quorv.com/pub/README.TXT", "M0000004.TXT", "text/plain", 64, 0, 857347200, 0},
      {"http://www.quorv.com/Case.html", "M0000006.HTM", "text/html", 20, 0, 857520000, 0},
      {"https://secure.zevo.org/account.html", "M0000008.HTM", "text/html", 500, 0, 857692800, 857779200},
      {"http:\\\\www.zevo.org\\back\\slash.html", "M0000009.HTM", "text/html", 10, 0, 857779200, 0},
      {"www.zevo.org/noscheme.html", "M000000A.HTM", "text/html", 10, 0, 857865600, 0},
      {"http:/nohost.html", "M000000B.HTM", "text/html", 10, 0, 857952000, 0},
      {"http://www.zevo.org/untyped", "M000000C", "", 10, 0, 858038400, 0},
      {"http://www.zevo.org/form.cgi", "M000000D.CGI", "text/html", 30, 0, 862444800, 0},
      {"http://www.zevo.org/form.cgi", "M000000E.CGI", "text/html", 40, 0, 862444800, 0},
      {"http://www.zevo.org/form.cgi", "M000000F.CGI", "text/html", 50, 0, 865123200, 0},
      {"http://ads.flashbanner.net/banner.gif", "M000000G.GIF", "image/gif", 77, 0, 858124800, 0},
  };
  Reading reading = readIndex(fixture("basic"));
  ASSERT_EQ(reading.code, 0);
  std::vector<HandedEntry> got = reading.entries;
  // Both lists are sorted because order is not the matter here; HandsOnInFileOrder checks it. The
  // three entries of form.cgi share a URL and have to stay three.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].url, expected[i].url);
    EXPECT_EQ(got[i].file, expected[i].file);
    EXPECT_EQ(got[i].type, expected[i].type);
    EXPECT_EQ(got[i].size, expected[i].size) << got[i].url;
    EXPECT_EQ(got[i].modified, expected[i].modified) << got[i].url;
    EXPECT_EQ(got[i].accessed, expected[i].accessed) << got[i].url;
    EXPECT_EQ(got[i].expires, expected[i].expires) << got[i].url;
  }
}

TEST(CacheIndexFixtures, SkipsDamagedPairsAndBigItemsAlone) {
  struct Case {
    const char* fixture;
    std::set<std::string> urls;
  } cases[] = {
      {"damaged", {"http://damage.test/good-first.html", "http://damage.test/good-last.html"}},
      {"bigitems", {"http://big.test/before.html", "http://big.test/after.html"}},
      {"nofiles", {}},
  };
  for (const Case& c : cases) {
    Reading reading = readIndex(fixture(c.fixture));
    EXPECT_EQ(reading.code, 0) << c.fixture;
    std::vector<std::string> urls = urlsOf(reading);
    EXPECT_EQ(std::set<std::string>(urls.begin(), urls.end()), c.urls) << c.fixture;
    // The sets alone would hide an entry handed on twice, so the number is compared as well.
    EXPECT_EQ(urls.size(), c.urls.size()) << c.fixture;
  }
}

TEST(CacheIndexFixtures, ReadsThePairsOfOverflowPages) {
  Bytes index = readBytes(fixture("busyhost") + "/FAT.DB");
  ASSERT_GT(index.size(), 2 * kPage);
  // An overflow page is announced on its bucket's page by the marker 0 in
  // the offset table; the fixture has to hold some to mean anything.
  int overflowLinks = 0;
  // Page 0 is the header and holds no pairs, so the walk starts at the second page; a last page
  // that is not whole is left out.
  for (size_t page = kPage; page + kPage <= index.size(); page += kPage) {
    // A page starts with a little-endian 16-bit count of the offsets behind it, two for each pair.
    // Offset i, counted from 1, lies at byte 2 * i, and the second condition of the loop keeps
    // both its bytes on the page.
    int16_t n = static_cast<int16_t>(index[page] | index[page + 1] << 8);
    for (int i = 1; i <= n && 2 * i + 1 < static_cast<int>(kPage); ++i) {
      if (index[page + 2 * i] == 0 && index[page + 2 * i + 1] == 0) ++overflowLinks;
    }
  }
  EXPECT_GT(overflowLinks, 0);

  Reading reading = readIndex(fixture("busyhost"));
  ASSERT_EQ(reading.code, 0);
  std::set<std::string> expected = {"http://quiet.test/"};
  // 900 pages and the one of quiet.test make 901 URLs. Comparing the number and the set together
  // shows that pairs on overflow pages are neither lost nor handed on twice.
  for (int n = 1; n <= 900; ++n) expected.insert("http://www.busy.test/archive/page" + std::to_string(n) + ".html");
  std::vector<std::string> urls = urlsOf(reading);
  EXPECT_EQ(urls.size(), expected.size());
  EXPECT_EQ(std::set<std::string>(urls.begin(), urls.end()), expected);
}

// Where each live record lies in a sound index file, by its local file
// name: the pairs of every page's offset table up to the first marker. (The
// library leaves stale copies of moved pairs on their old pages, so the
// bytes alone do not tell.)
std::map<std::string, size_t> recordOffsets(const Bytes& index) {
  std::map<std::string, size_t> offsets;
  for (size_t page = kPage; page + kPage <= index.size(); page += kPage) {
    int16_t n = static_cast<int16_t>(index[page] | index[page + 1] << 8);
    // n counts offsets, not pairs: a page with two pairs has n = 4, and i runs over 0 and 1. The
    // key's offset is at 2 + 4 * i and the record's at 4 + 4 * i.
    for (int i = 0; 2 * i < n; ++i) {
      uint16_t k = static_cast<uint16_t>(index[page + 2 + 4 * i] | index[page + 3 + 4 * i] << 8);
      uint16_t d = static_cast<uint16_t>(index[page + 4 + 4 * i] | index[page + 5 + 4 * i] << 8);
      // Offsets below 4 are markers or nonsense, and a record has to begin below its key. The
      // first pair that fails ends the page, as it does in the reader.
      if (k < 4 || d < 4 || d >= k) break;
      // The local file name starts 33 bytes into the record and is read up to its NUL, so the
      // index has to be sound. emplace keeps the first place if a name comes twice.
      offsets.emplace(std::string(reinterpret_cast<const char*>(&index[page + d + 33])), page + d);
    }
  }
  return offsets;
}

TEST(CacheIndexFixtures, HandsOnInFileOrder) {
  // File order: page by page and, within a page, in the order of the offset
  // table, whose pairs lie ever lower on the page.
  for (const char* name : {"basic", "busyhost", "generated"}) {
    std::map<std::string, size_t> offsets = recordOffsets(readBytes(fixture(name) + "/FAT.DB"));
    Reading reading = readIndex(fixture(name));
    ASSERT_EQ(reading.code, 0);
    ASSERT_FALSE(reading.entries.empty());
    size_t previous = 0;
    for (size_t i = 0; i < reading.entries.size(); ++i) {
      const std::string& file = reading.entries[i].file;
      ASSERT_EQ(offsets.count(file), 1u) << file;
      size_t offset = offsets[file];
      if (i > 0) {
        // Pairs are stacked from the end of a page downwards, so a later pair has a lower offset.
        // With pages of 4096 bytes, 7900 may be followed by 7700 on the same page, or by 12000 on
        // the next one, but not by 7950.
        bool later = offset / kPage > previous / kPage || (offset / kPage == previous / kPage && offset < previous);
        EXPECT_TRUE(later) << name << ": " << file << " at " << offset << " after " << previous;
      }
      previous = offset;
    }
  }
}

TEST(CacheIndexFixtures, ConsumerCanStopTheReading) {
  // The basic fixture hands on 14 entries, so the last case stops at the very last one and still
  // has to give -1 and not 0. The entry at which the consumer stops is counted among those
  // collected.
  for (int32_t stopAfter : {1, 3, 14}) {
    Reading reading = readIndex(fixture("basic"), stopAfter);
    EXPECT_EQ(reading.code, -1);
    EXPECT_EQ(reading.entries.size(), static_cast<size_t>(stopAfter));
  }
  Reading whole = readIndex(fixture("basic"));
  Reading first = readIndex(fixture("basic"), 3);
  EXPECT_TRUE(std::equal(first.entries.begin(), first.entries.end(), whole.entries.begin()));
}

// A stop while entries are made keeps what was made before it, as a reading
// pair by pair keeps what it handed on before a stop.
TEST(CacheIndexFixtures, StagedReadingStoppedWhileMakingKeepsWhatWasMade) {
  // Wraps the making step of the staged reading so that it refuses once makeLimit entries are
  // made. The test comes before make, so the refused entry never reaches the made list; with a
  // limit of 0 nothing is made.
  struct Stopping : StagedReading {
    size_t makeLimit = 0;
    static bool makeUpTo(const IndexRecord& record, char* url, void* user, const char** fileName) {
      Stopping* self = static_cast<Stopping*>(user);
      if (self->made.size() == self->makeLimit) return false;
      return make(record, url, user, fileName);
    }
  };
  Reading whole = readIndex(fixture("basic"));
  for (size_t limit : {size_t{0}, size_t{3}, size_t{9}}) {
    Stopping staged;
    staged.makeLimit = limit;
    EXPECT_EQ(readCacheIndexStaged(fixture("basic").c_str(), StagedIndexConsumer{Stopping::makeUpTo, Stopping::keep},
                                   &staged),
              -1);
    // Every kept entry was made before the stop, in the order of the whole.
    ASSERT_LE(staged.reading.entries.size(), limit);
    EXPECT_TRUE(std::equal(staged.reading.entries.begin(), staged.reading.entries.end(), whole.entries.begin()));
    size_t listed = 0;
    // Made entries are not yet kept ones: one that the whole reading does not hold, such as one
    // whose file is missing, has to be dropped here too. The number kept can therefore be lower
    // than the limit, and is the number of made entries found in the whole.
    for (const HandedEntry& made : staged.made) listed += std::count(whole.entries.begin(), whole.entries.end(), made);
    EXPECT_EQ(staged.reading.entries.size(), listed) << limit;
  }
}

TEST(CacheIndexFixtures, ConsumerMayChangeTheUrlInPlace) {
  struct Scribble {
    static bool consume(const IndexRecord&, char* url, void* user) {
      ++*static_cast<int*>(user);
      // Overwrites the URL up to its NUL, which stays in place. The reader must not look at the
      // text again afterwards, nor may the change reach a later entry; the number of calls would
      // then differ from that of an untouched reading.
      memset(url, 'X', strlen(url));
      return true;
    }
  };
  int calls = 0;
  EXPECT_EQ(readCacheIndex(fixture("generated").c_str(), Scribble::consume, &calls), 0);
  EXPECT_EQ(static_cast<size_t>(calls), readIndex(fixture("generated")).entries.size());
}

TEST(CacheIndexFixtures, TheSampleCacheHasWhatItPromises) {
  Reading reading = readIndex(fixture("sample"));
  ASSERT_EQ(reading.code, 0);
  EXPECT_EQ(reading.entries.size(), 27u);
  std::set<std::string> types;
  bool ftp = false, lateTitle = false, recipes = false;
  for (const HandedEntry& entry : reading.entries) {
    types.insert(entry.type);
    ftp = ftp || entry.url.rfind("ftp://", 0) == 0;
    recipes = recipes || entry.url.find("recipes") != std::string::npos;
    if (entry.url == "http://home.zevo.org/~maria/") {
      Bytes page = readBytes(fixture("sample") + "/" + entry.file);
      const char title[] = "<TITLE>";
      // title + 7 leaves the literal's NUL out of the search. An offset above 1023 means that the
      // tag begins behind the page's first 1024 bytes.
      lateTitle = std::search(page.begin(), page.end(), title, title + 7) - page.begin() > 1023;
    }
  }
  EXPECT_TRUE(ftp);
  EXPECT_TRUE(lateTitle);
  EXPECT_FALSE(recipes) << "its cache file is missing";
  for (const char* type : {"text/html", "text/plain", "image/gif", "image/jpeg", "image/png"}) {
    EXPECT_EQ(types.count(type), 1u) << type;
  }
}

// ---- Index files made by hand --------------------------------------------------

TEST(CacheIndexPages, PageSizeComesFromByte14Only) {
  // The other bytes of the size field, and the rest of page 0, are noise to
  // the reader.
  Bytes header = makeHeaderPage(kPage, 0x10);
  // Only byte 14 keeps its meaning: 0x10 stands for 16 * 256 = 4096 bytes. With the noise the
  // whole big-endian field would read 0xABCD10EF, and a reader that used it would find no second
  // page.
  std::fill(header.begin() + 16, header.end(), 0xBE);
  header[12] = 0xAB;
  header[13] = 0xCD;
  header[15] = 0xEF;
  Bytes index = concatenate({header, makePage(kPage, {makePair("http://one.test/", "ONE.HTM")})});
  Reading reading = readIndex(makeCache("cache", index, {"ONE.HTM"}));
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(urlsOf(reading), std::vector<std::string>{"http://one.test/"});
}

TEST(CacheIndexPages, SmallPagesAndAShortLastPage) {
  constexpr uint32_t kSmall = 512;
  Bytes last = makePage(kSmall, {makePair("http://four.test/", "FOUR.HTM")});
  // One byte short of a page. Its only pair has a file on disk, so the missing URL in the result
  // comes from the page being skipped and not from a missing file.
  last.resize(kSmall - 1);
  Bytes index = concatenate(
      {makeHeaderPage(kSmall, 2), makePage(kSmall, {makePair("http://one.test/", "ONE.HTM")}),
       makePage(kSmall, {makePair("http://two.test/", "TWO.HTM"), makePair("http://three.test/", "THREE.HTM")}), last});
  Reading reading = readIndex(makeCache("cache", index, {"ONE.HTM", "TWO.HTM", "THREE.HTM", "FOUR.HTM"}));
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(urlsOf(reading), (std::vector<std::string>{"http://one.test/", "http://two.test/", "http://three.test/"}));
}

// A page size of 0 would never lead on to a next page, so the index is refused as a whole instead
// of being read as an empty one. The file behind the pair exists and the magic is right.
TEST(CacheIndexPages, PageSizeByteZeroIsNoValidIndex) {
  Bytes index = concatenate({makeHeaderPage(kPage, 0), makePage(kPage, {makePair("http://one.test/", "ONE.HTM")})});
  std::string folder = makeCache("cache", index, {"ONE.HTM"});
  Reading reading = readIndex(folder);
  EXPECT_EQ(reading.code, 0x100310);
  EXPECT_TRUE(reading.entries.empty());
  // The directory check agrees, so that the Preferences refuse the folder.
  EXPECT_FALSE(isValidCacheDirectory(folder.c_str()));
}

TEST(CacheIndexPages, CountsThatAreNotPositiveAndEvenSkipThePage) {
  for (int16_t count : {3, 1, 0, -2, -32768}) {
    Bytes bad = makePage(kPage, {makePair("http://bad.test/a", "A.HTM"), makePair("http://bad.test/b", "B.HTM")});
    // Replaces the true count, 4 for two pairs. Even with 3, which would still cover the first
    // pair, nothing of the page is handed on, and the reading goes on at the next page.
    put16(bad, 0, static_cast<uint16_t>(count));
    Bytes index =
        concatenate({makeHeaderPage(kPage, 0x10), bad, makePage(kPage, {makePair("http://next.test/", "C.HTM")})});
    Reading reading = readIndex(makeCache("cache", index, {"A.HTM", "B.HTM", "C.HTM"}));
    EXPECT_EQ(reading.code, 0);
    EXPECT_EQ(urlsOf(reading), std::vector<std::string>{"http://next.test/"}) << count;
  }
}

TEST(CacheIndexPages, AnOffsetTestThatFailsEndsThePage) {
  // Pair 1 of three gets bad offsets; pair 0 and the next page stay. An
  // empty record puts pair 1's data offset on its key offset while pair 2
  // lies right below, sound.
  struct Case {
    const char* what;
    int32_t key;   // -1: keep
    int32_t data;  // -1: keep
    bool emptyRecord;
  } cases[] = {
      {"data at the key", -1, -1, true}, {"overflow marker", 0, 0, false},           {"big item marker", 2, 3, false},
      {"data below 4", -1, 3, false},    {"key past the boundary", 4000, -1, false},
  };
  for (const Case& c : cases) {
    Pair middle = makePair("http://b.test/", "B.HTM");
    // Without bytes the record takes no room, so its offset equals that of its key. The test asks
    // for a record strictly below the key, and so this pair ends the page.
    if (c.emptyRecord) middle.data.clear();
    Bytes page = makePage(kPage, {makePair("http://a.test/", "A.HTM"), middle, makePair("http://c.test/", "C.HTM")});
    // Pair 1 has its key offset at byte 2 + 4 * 1 = 6 and its record offset at byte 8.
    if (c.key >= 0) put16(page, 6, static_cast<uint16_t>(c.key));
    if (c.data >= 0) put16(page, 8, static_cast<uint16_t>(c.data));
    Bytes index =
        concatenate({makeHeaderPage(kPage, 0x10), page, makePage(kPage, {makePair("http://d.test/", "D.HTM")})});
    Reading reading = readIndex(makeCache("cache", index, {"A.HTM", "B.HTM", "C.HTM", "D.HTM"}));
    EXPECT_EQ(reading.code, 0);
    // c.test is sound but lies behind the failing pair and is given up with it, since each pair's
    // extent is bounded by the offsets before it. d.test shows that the next page is read as
    // usual.
    EXPECT_EQ(urlsOf(reading), (std::vector<std::string>{"http://a.test/", "http://d.test/"})) << c.what;
  }
}

// The counterpart of the offset tests: here the offsets are right and only the bytes they point to
// are wrong, so the reader still knows where the next pair lies and goes on with it.
TEST(CacheIndexPages, AContentTestThatFailsSkipsThePairAlone) {
  auto tinyKey = [] { return Bytes{'a', 'b', 'c'}; };
  // The bare text, without the length fields that stand before the URL in a page's key.
  auto intKey = [] {
    Bytes key;
    appendText(key, "INT_DiskCacheSize", false);
    return key;
  };
  auto longKeyField = [] {
    Bytes key = makeKey("http://bad.test/");
    key[0] += 1;
    // Raises the low byte of the key's length field, which then claims one byte more than the key
    // has.
    return key;
  };
  auto unterminatedKey = [] {
    Bytes key;
    // The key's own length is right: two fields of 4 bytes and the 16 characters of the URL make
    // 24. The URL's length of 17 counts a NUL that is not there, so only the test for the NUL can
    // refuse this key.
    append32(key, 4 + 4 + 16);
    append32(key, 17);
    appendText(key, "http://bad.test/", false);
    return key;
  };
  struct Case {
    const char* what;
    Bytes key;
    Bytes data;
  } cases[] = {
      {"internal key", intKey(), makePair("x", "B.HTM").data},
      {"key of three bytes", tinyKey(), makePair("x", "B.HTM").data},
      {"key length field off", longKeyField(), makePair("x", "B.HTM").data},
      {"URL without its NUL", unterminatedKey(), makePair("x", "B.HTM").data},
      {"record length field off", makeKey("http://bad.test/"),
       [] {
         Bytes r = makePair("x", "B.HTM").data;
         // The record's length field now says one byte less than the extent given by the offsets;
         // the two have to agree exactly.
         r[0] -= 1;
         return r;
       }()},
      {"cache file missing", makeKey("http://bad.test/"), makePair("x", "NOFILE.HTM").data},
      {"record of three bytes", makeKey("http://bad.test/"), Bytes{3, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes page = makePage(
        kPage, {makePair("http://a.test/", "A.HTM"), Pair{c.key, c.data}, makePair("http://c.test/", "C.HTM")});
    Bytes index = concatenate({makeHeaderPage(kPage, 0x10), page});
    // B.HTM is on disk, so the damaged pairs that name it are refused for their bytes and not for
    // a missing file.
    Reading reading = readIndex(makeCache("cache", index, {"A.HTM", "B.HTM", "C.HTM"}));
    EXPECT_EQ(reading.code, 0);
    EXPECT_EQ(urlsOf(reading), (std::vector<std::string>{"http://a.test/", "http://c.test/"})) << c.what;
  }
}

// The names differ in both directions, capitals in the index and small letters on disk and the
// reverse, because a file system that tells case apart would not match either by itself.
TEST(CacheIndexPages, FileNamesMatchWithoutRegardToCase) {
  Bytes index = concatenate(
      {makeHeaderPage(kPage, 0x10),
       makePage(kPage, {makePair("http://a.test/", "M0ABCD12.HTM"), makePair("http://b.test/", "m0abcd13.htm")})});
  Reading reading = readIndex(makeCache("cache", index, {"m0abcd12.htm", "M0ABCD13.HTM"}));
  EXPECT_EQ(urlsOf(reading), (std::vector<std::string>{"http://a.test/", "http://b.test/"}));
}

TEST(CacheIndexPages, AnOffsetTableLongerThanThePageEndsIt) {
  // A table that fills the whole page with offsets that pass every offset
  // test (strictly falling, all at least 4) and claims still more pairs.
  constexpr uint32_t kSmall = 256;
  Bytes page(kSmall, 0);
  // 32766 offsets, or 16383 pairs, on a page of 256 bytes.
  put16(page, 0, 0x7FFE);
  // The slots 0 to 125 make 63 pairs with offsets from 254 down to 4. Slot 126, at byte 254, is
  // the key offset of a further pair whose record offset would lie at byte 256, off the page, so
  // the reader has to stop there. The 63 pairs have keys and records of two bytes, too short to be
  // handed on.
  for (uint32_t slot = 0; 2 + 2 * slot + 1 < kSmall; ++slot)
    put16(page, 2 + 2 * slot, static_cast<uint16_t>(254 - 2 * slot));
  Bytes index = concatenate({makeHeaderPage(kSmall, 1), page, makePage(kSmall, {makePair("http://a.test/", "A.HTM")})});
  Reading reading = readIndex(makeCache("cache", index, {"A.HTM"}));
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(urlsOf(reading), std::vector<std::string>{"http://a.test/"});
}

TEST(CacheIndexPages, FolderWithIndexButNoFilesHandsOnNothing) {
  Bytes index = concatenate({makeHeaderPage(kPage, 0x10), makePage(kPage, {makePair("http://a.test/", "A.HTM")})});
  Reading reading = readIndex(makeCache("cache", index, {}));
  EXPECT_EQ(reading.code, 0);
  EXPECT_TRUE(reading.entries.empty());
}

#ifndef _WIN32
// ---- Entries that are no regular files (POSIX) --------------------------------------

namespace {

// Fails the test instead of letting it wait for ever on a pipe.
struct HangGuard {
  // Unless a handler is set, the alarm ends the whole process, not just the test. A process has
  // one alarm, so a second guard inside the first would replace it, and its end would cancel it.
  explicit HangGuard(unsigned seconds) { alarm(seconds); }
  ~HangGuard() { alarm(0); }
};

}  // namespace

// A pipe, a link (to a file outside the cache, to one inside, to nothing)
// and a folder in place of cache files: only the regular file is one.
TEST(CacheIndexFiles, OnlyRegularFilesAreCacheFiles) {
  HangGuard guard(60);
  const char* const names[] = {"FILE.HTM", "PIPE.HTM", "OUT.HTM", "IN.HTM", "DANGLING.HTM", "FOLDER.HTM"};
  std::vector<Pair> pairs;
  for (const char* name : names) pairs.push_back(makePair(std::string("http://") + name + "/", name));
  Bytes index = concatenate({makeHeaderPage(kPage, 0x10), makePage(kPage, pairs)});
  std::string folder = makeCache("cache", index, {"FILE.HTM"});
  std::string outside = scratchFolder("outside");
  // The file behind OUT.HTM exists and can be opened, so the entry is left out because its name is
  // a link, not because the link leads nowhere.
  writeBytes(outside + "/SECRET.HTM", Bytes{'<'});
  ASSERT_EQ(mkfifo((folder + "/PIPE.HTM").c_str(), 0644), 0);
  ASSERT_EQ(symlink((outside + "/SECRET.HTM").c_str(), (folder + "/OUT.HTM").c_str()), 0);
  ASSERT_EQ(symlink("FILE.HTM", (folder + "/IN.HTM").c_str()), 0);
  ASSERT_EQ(symlink("NONE.HTM", (folder + "/DANGLING.HTM").c_str()), 0);
  std::filesystem::create_directories(folder + "/FOLDER.HTM");
  Reading reading = readIndex(folder);
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(urlsOf(reading), std::vector<std::string>{"http://FILE.HTM/"});

  // Should a name change after the listing, opening refuses it too.
  struct Case {
    const char* name;
    bool opensForReading;
    // Plain reading follows a link to a regular file, while opening as a cache file refuses the
    // link itself: OUT.HTM and IN.HTM are where the two differ. A pipe or a folder is refused by
    // both, and the pipe without waiting for a writer.
    bool opensAsCacheFile;
  } cases[] = {
      {"FILE.HTM", true, true}, {"file.htm", true, true},       {"PIPE.HTM", false, false},   {"OUT.HTM", true, false},
      {"IN.HTM", true, false},  {"DANGLING.HTM", false, false}, {"FOLDER.HTM", false, false},
  };
  // Inside the opened folder, as the search and the titles open them, the
  // same; and the size comes with the file.
  platform::Folder* opened = platform::openCacheFolder(folder.c_str());
  ASSERT_NE(opened, nullptr);
  for (const Case& c : cases) {
    // The backslash is joined on here as well; the platform's functions have to take it as a
    // separator on POSIX too.
    std::string path = folder + "\\" + c.name;
    platform::File* file = platform::openForReading(path.c_str());
    EXPECT_EQ(file != nullptr, c.opensForReading) << c.name;
    platform::closeFile(file);
    file = platform::openCacheFile(path.c_str());
    EXPECT_EQ(file != nullptr, c.opensAsCacheFile) << c.name;
    platform::closeFile(file);
    int64_t size = -1;
    // The number is where the name starts in the path, behind the folder and its separator: 7 for
    // a folder path of 6 characters.
    file = platform::openCacheFileIn(opened, path.c_str(), static_cast<int32_t>(folder.size() + 1), &size);
    EXPECT_EQ(file != nullptr, c.opensAsCacheFile) << c.name;
    if (file) {
      // The two names that open, FILE.HTM and file.htm, are the same file, so one size fits both.
      EXPECT_EQ(size, static_cast<int64_t>(std::filesystem::file_size(folder + "/FILE.HTM"))) << c.name;
    }
    platform::closeFile(file);
  }
  platform::closeCacheFolder(opened);
}

// In a Unix cache the files lie in subfolders: a link is neither a file nor
// a subfolder to look into.
TEST(CacheIndexFiles, UnixSubfoldersAreNotFollowedThroughLinks) {
  const char* const names[] = {"0A/FILE.HTM", "0A/LINK.HTM", "0B/OUT.HTM"};
  std::vector<Pair> pairs;
  for (const char* name : names) pairs.push_back(makePair(std::string("http://a.test/") + name, name));
  std::string folder = scratchFolder("cache");
  // The Unix layout has its index under this name, and its records name files with their
  // subfolder, as in 0A/FILE.HTM.
  writeBytes(folder + "/index.db", concatenate({makeHeaderPage(kPage, 0x10), makePage(kPage, pairs)}));
  std::string outside = scratchFolder("outside");
  writeBytes(outside + "/OUT.HTM", Bytes{'<'});
  std::filesystem::create_directories(folder + "/0A");
  writeBytes(folder + "/0A/FILE.HTM", Bytes{'<'});
  ASSERT_EQ(symlink((outside + "/OUT.HTM").c_str(), (folder + "/0A/LINK.HTM").c_str()), 0);
  // The subfolder itself is the link here, and OUT.HTM behind it is a regular file. A reader that
  // tested only the last part of the path would hand it on.
  ASSERT_EQ(symlink(outside.c_str(), (folder + "/0B").c_str()), 0);
  Reading reading;
  // Called directly in order to pass the index names that include the Unix one.
  EXPECT_EQ(readCacheIndex(folder.c_str(), collectEntry, &reading, IndexNames::WindowsOrUnix), 0);
  EXPECT_EQ(urlsOf(reading), std::vector<std::string>{"http://a.test/0A/FILE.HTM"});
}

TEST(CacheIndexFiles, APipeNamedFatDbIsNoIndex) {
  HangGuard guard(60);
  std::string folder = scratchFolder("cache");
  // Opening a pipe to read normally waits until someone writes to it. Both calls below have to
  // refuse it without that wait, and the guard ends the process if they do not.
  ASSERT_EQ(mkfifo((folder + "/FAT.DB").c_str(), 0644), 0);
  EXPECT_FALSE(isValidCacheDirectory(folder.c_str()));
  Reading reading = readIndex(folder);
  EXPECT_EQ(reading.code, 0x100310);
}

// The index opens, but the folder does not list: that is no cache to show,
// not a lack of memory. Root lists every folder, so there the reading runs
// in a child process as another user.
TEST(CacheIndexFiles, AFolderThatCannotBeListedIsNoValidCacheDirectory) {
  Bytes index = concatenate({makeHeaderPage(kPage, 0x10), makePage(kPage, {makePair("http://a.test/", "A.HTM")})});
  std::string folder = makeCache("cache", index, {"A.HTM"});
  // Search permission without read permission: files in the folder still open by name, so the
  // index can be read, but the names in it cannot be listed.
  ASSERT_EQ(chmod(folder.c_str(), 0311), 0);
  // Packs three findings into one number, because the child process can hand back only its exit
  // status: 1 + 2 + 4 = 7 when all hold. Bit 4 looks at the pairwise reading alone.
  auto codes = [&folder] {
    Reading reading;
    MessageCode pairwise = readCacheIndex(folder.c_str(), collectEntry, &reading);
    StagedReading staged;
    MessageCode stagedCode =
        readCacheIndexStaged(folder.c_str(), StagedIndexConsumer{StagedReading::make, StagedReading::keep}, &staged);
    return (pairwise == 0x100310 ? 1 : 0) | (stagedCode == 0x100310 ? 2 : 0) | (reading.entries.empty() ? 4 : 0);
  };
  int result;
  if (geteuid() != 0) {
    result = codes();
  } else {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The groups go first and the user last, since after setuid the process may no longer change
      // its groups. A failure gives 100, which cannot be taken for a result of codes(), at most 7.
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
      // _exit leaves out the exit handlers and buffered output that the child has copied from the
      // test process.
      _exit(codes());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    result = WEXITSTATUS(status);
  }
  // Restored before the check, so that the folder can be listed and cleared again whatever the
  // result.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(result, 7) << "1: the reading, 2: the staged reading gave 784; 4: nothing was handed on";
}
#endif

// ---- One record -------------------------------------------------------------------

TEST(ParseIndexRecord, ReadsTheFieldsAndKeepsTextsInsideTheExtent) {
  // Fills the three optional texts, then lets the case change what it needs. The type's place
  // therefore depends on three variable lengths before it, and a wrong one among them has to make
  // the parsing fail.
  auto shape = [](auto change) {
    RecordShape s;
    s.a = "RC4-128";
    s.b = "certificate";
    s.c = "Content-type: text/plain";
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    RecordShape shape;
    // A negative value is the length itself: -32 gives an extent of 32 bytes, one short of where
    // the file name starts at 33. With the type at the end, 10 takes off "text/html" and its NUL,
    // and 12 also takes two bytes of the length field before it.
    int32_t cut;  // bytes taken off the end of the record
    bool parsed;
  } cases[] = {
      {"whole record", shape([](RecordShape&) {}), 0, true},
      {"absent texts", shape([](RecordShape& s) { s.a = s.b = s.c = ""; }), 0, true},
      {"type ends the record", shape([](RecordShape& s) { s.tail = false; }), 0, true},
      {"type length not read", shape([](RecordShape& s) { s.dLength = 0x7FFFFFFF; }), 0, true},
      {"file name field past the end", shape([](RecordShape& s) { s.fLength = 10000; }), 0, false},
      {"field A past the end", shape([](RecordShape& s) { s.aLength = 10000; }), 0, false},
      {"field B past the end", shape([](RecordShape& s) { s.bLength = 0xFFFFFFFF; }), 0, false},
      {"field C past the end", shape([](RecordShape& s) { s.cLength = 0x80000000; }), 0, false},
      {"type without its NUL", shape([](RecordShape& s) {
         s.tail = false;
         s.terminateType = false;
       }),
       0, false},
      {"no room for the type", shape([](RecordShape& s) { s.tail = false; }), 10, false},
      {"no room for the type's length", shape([](RecordShape& s) { s.tail = false; }), 12, false},
      {"shorter than the file name's offset", shape([](RecordShape&) {}), -32, false},
  };
  for (const Case& c : cases) {
    Bytes record = makeRecord(c.shape);
    uint32_t length = c.cut >= 0 ? static_cast<uint32_t>(record.size()) - c.cut : static_cast<uint32_t>(-c.cut);
    // The extent lives in a buffer of exactly its size, so the sanitizer
    // sees every byte read past it.
    Bytes extent(record.begin(), record.begin() + length);
    IndexRecord parsed{};
    ASSERT_EQ(parseIndexRecord(extent.data(), length, &parsed), c.parsed) << c.what;
    if (!c.parsed) continue;
    EXPECT_STREQ(parsed.localFileName, "M0000001.HTM") << c.what;
    EXPECT_STREQ(parsed.contentType, "text/html") << c.what;
    EXPECT_EQ(parsed.lastModified, 11u);
    EXPECT_EQ(parsed.lastAccessed, 22u);
    EXPECT_EQ(parsed.expires, 33u);
    EXPECT_EQ(parsed.contentLength, 44);
    // The parsed record points into the caller's bytes and holds no copy, so the buffer has to
    // outlive it.
    EXPECT_EQ(parsed.bytes, extent.data());
    EXPECT_EQ(parsed.length, length);
  }
}

TEST(ParseIndexRecord, FileNameMustEndInsideTheRecord) {
  RecordShape s;
  s.file = std::string(40, 'N');
  s.terminateFile = false;
  s.fLength = 40;
  Bytes record = makeRecord(s);
  // Without its NUL the name runs into the zero bytes after it, which still
  // ends it inside the record; cut there, it has no end.
  IndexRecord parsed{};
  EXPECT_TRUE(parseIndexRecord(record.data(), static_cast<uint32_t>(record.size()), &parsed));
  EXPECT_EQ(strlen(parsed.localFileName), 40u);
  // Ends right behind the 40 characters, 73 bytes in all, which takes away the zero bytes that
  // served as the NUL.
  Bytes cut(record.begin(), record.begin() + 33 + 40);
  EXPECT_FALSE(parseIndexRecord(cut.data(), static_cast<uint32_t>(cut.size()), &parsed));
}

// ---- Damaged copies of real index files --------------------------------------------

class CacheIndexDamage : public ::testing::Test {
 protected:
  // A copy of the generated fixture: its cache files and a FAT.DB to damage.
  void SetUp() override {
    // The tests overwrite FAT.DB, so they work on a copy and the fixture stays as it is.
    folder_ = scratchFolder("cache");
    for (const auto& entry : std::filesystem::directory_iterator(fixture("generated"))) {
      std::filesystem::copy_file(entry.path(), std::filesystem::path(folder_) / entry.path().filename());
    }
    original_ = readBytes(folder_ + "/FAT.DB");
    // Listed once, as the tests change only the bytes of FAT.DB and not the names in the folder.
    files_ = listedFiles(folder_);
    whole_ = readIndex(folder_);
    // A failed ASSERT here keeps the test's body from running, so the tests may rely on a large
    // and sound whole_.
    ASSERT_EQ(whole_.code, 0);
    ASSERT_GT(whole_.entries.size(), 1000u) << "the generated fixture should be large";
  }

  // Writes the index anew each time, so damage does not add up from one call to the next as long
  // as the caller starts from original_.
  Reading readDamaged(const Bytes& index) {
    writeBytes(folder_ + "/FAT.DB", index);
    return readIndex(folder_);
  }

  std::string folder_;
  // The sound index; the tests damage copies of it.
  Bytes original_;
  std::set<std::string> files_;
  Reading whole_;
};

TEST_F(CacheIndexDamage, FlippedBytes) {
  // A fixed start gives the same series of numbers in each run. It must not be 0, which the shifts
  // and exclusive ors below would leave at 0 for ever.
  uint64_t state = 0x2545F4914F6CDD1Dull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int round = 0; round < 60; ++round) {
    Bytes index = original_;
    // Offset tables are where a flip does most harm: aim half the flips
    // at the first bytes of pages.
    for (int flip = 0; flip < 40; ++flip) {
      // Odd flips fall anywhere; even ones choose a page and then one of its first 64 bytes, which
      // hold the count and the first 31 offsets.
      size_t at = flip % 2 ? next() % index.size() : (next() % (index.size() / kPage)) * kPage + next() % 64;
      // The first 16 bytes are spared, since a hit on the magic or the page size could make the
      // folder invalid, and the code 0 expected below would not hold. The added 1 keeps the mask
      // from being 0, which would change nothing.
      if (at >= 16) index[at] ^= static_cast<uint8_t>(1 + next() % 255);
    }
    Reading reading = readDamaged(index);
    EXPECT_EQ(reading.code, 0) << round;
    expectSaneEntries(reading, files_);
  }
}

TEST_F(CacheIndexDamage, TruncatedFilesGiveAPrefixOfTheEntries) {
  for (size_t length : {size_t{0}, size_t{10}, size_t{15}, size_t{16}, size_t{kPage - 1}, size_t{kPage},
                        size_t{kPage + 1}, size_t{3 * kPage + 100}, original_.size() / 2, original_.size() - 1}) {
    Reading reading = readDamaged(Bytes(original_.begin(), original_.begin() + length));
    // From 16 bytes on the header is whole and the reading succeeds, even with no page behind it.
    EXPECT_EQ(reading.code, length < 16 ? 0x100310 : 0) << length;
    ASSERT_LE(reading.entries.size(), whole_.entries.size());
    // Cutting takes pages off the end only. At 3 * kPage + 100 bytes the pages 1 and 2 are read
    // and the 100 bytes left over are not, so what comes out is the start of the whole reading.
    EXPECT_TRUE(std::equal(reading.entries.begin(), reading.entries.end(), whole_.entries.begin())) << length;
    // Below two pages there is no whole page behind the header, hence no pair.
    if (length < 2 * kPage) {
      EXPECT_TRUE(reading.entries.empty()) << length;
    }
  }
}

TEST_F(CacheIndexDamage, OtherPageSizes) {
  Bytes index = original_;
  index[14] = 0;
  EXPECT_EQ(readDamaged(index).code, 0x100310);
  // The byte counts in steps of 256, so these are pages of 256, 512, 2048, 4352, 8192 and 65280
  // bytes laid over an index written with 4096. The reader then takes record bytes for offset
  // tables; which entries come out is left open, only that the code is 0 and their files exist.
  for (uint8_t pageSizeByte : {1, 2, 8, 0x11, 0x20, 0xFF}) {
    index[14] = pageSizeByte;
    Reading reading = readDamaged(index);
    EXPECT_EQ(reading.code, 0) << int(pageSizeByte);
    expectSaneEntries(reading, files_);
  }
}

TEST_F(CacheIndexDamage, OffsetTablesRunningOffThePage) {
  // The counts are positive and even, or the pages would be skipped at once. 0x0800 is the
  // tightest: 2048 offsets take 4096 bytes, and with the 2 of the count the table ends two bytes
  // behind the page.
  for (uint16_t count : {0x7FFE, 0x0802, 0x0800}) {
    Bytes index = original_;
    for (size_t page = kPage; page + kPage <= index.size(); page += kPage) put16(index, page, count);
    Reading reading = readDamaged(index);
    EXPECT_EQ(reading.code, 0);
    expectSaneEntries(reading, files_);
    // The real pairs of each page still come first in its table.
    EXPECT_GE(reading.entries.size(), whole_.entries.size() / 2) << count;
  }
}
