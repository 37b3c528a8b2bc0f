// zevo-cache info, entries --stale and the listings of every record version
// and of Unix caches, run as a script runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

// A newline at the end of the text adds no empty line: "a\nb\n" gives two lines and empty text
// gives none. The tests below rely on this when they compare line counts.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines without their second field (the file name, which differs
// between the Windows and the Unix layout).
std::vector<std::string> withoutFileColumn(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(text)) {
    // Each line, the heading included, must hold at least two tabs. "u\tf\tt" has them at 1 and 3,
    // so "u" and "\tt" are joined and the third field keeps its tab. With fewer tabs the second
    // find returns npos and substr throws std::out_of_range.
    size_t first = line.find('\t');
    size_t second = line.find('\t', first + 1);
    lines.push_back(line.substr(0, first) + line.substr(second));
  }
  return lines;
}

std::string infoValue(const std::string& out, const std::string& key) {
  for (const std::string& line : linesOf(out)) {
    // Searching backwards from position 0 can only match at the start of the line, so "entries"
    // finds "entries: 13" and not "version 3 entries: 3". A key that is absent gives "(none)",
    // which shows up in the failed comparison.
    if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
  }
  return "(none)";
}

}  // namespace

TEST(ZevoCacheInfo, CountsWhatTheIndexHolds) {
  RunResult run = runTool("info " + quoted(fixturePath("versions")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "index: FAT.DB\npage size: 4096\nbyte order: little-endian\nhash header: sound\nentries: 13\n"
            "version 3 entries: 3\nversion 4 entries: 4\nversion 5 entries: 6\nmissing files: 0\n"
            "incomplete files: 0\ndamaged records: 7\nbig items: 0\nstale pairs: 0\nleftover records: 0\n"
            "total size: 6032\n");
  run = runTool("info --format json " + quoted(fixturePath("versions-unix")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"index\":\"index.db\",\"page_size\":4096,\"byte_order\":\"big-endian\",\"hash_header\":\"sound\","
            "\"entries\":13,\"version_3_entries\":3,\"version_4_entries\":4,\"version_5_entries\":6,"
            "\"missing_files\":0,\"incomplete_files\":0,\"damaged_records\":7,\"big_items\":0,\"stale_pairs\":0,"
            "\"leftover_records\":0,\"total_size\":6032}\n");
  struct Case {
    const char* fixture;
    const char* key;
    const char* value;
  } cases[] = {
      {"basic", "missing files", "2"}, {"basic", "entries", "16"},        {"bigitems", "big items", "2"},
      {"bigitems", "entries", "4"},    {"bigitems", "total size", "400"}, {"damaged", "damaged records", "8"},
      {"mixed", "entries", "2000"},    {"nofiles", "total size", "0"},
      // Two files the index marks as cut short, and a complete page.
      {"partial-unix", "incomplete files", "2"}, {"partial-unix", "entries", "3"},
      {"partial-unix", "total size", "4111"},
  };
  for (const Case& c : cases) {
    run = runTool(std::string("info --format text ") + quoted(fixturePath(c.fixture)));
    EXPECT_EQ(run.status, 0) << c.fixture;
    EXPECT_EQ(infoValue(run.out, c.key), c.value) << c.fixture << ": " << c.key;
  }
}

TEST(ZevoCacheEntries, StalePairsComeApartFromTheLiveOnes) {
  const std::string mixed = quoted(fixturePath("mixed"));
  RunResult live = runTool("entries " + mixed);
  RunResult stale = runTool("entries --stale " + mixed);
  RunResult info = runTool("info " + mixed);
  ASSERT_EQ(live.status, 0);
  ASSERT_EQ(stale.status, 0);
  std::vector<std::string> liveLines = linesOf(live.out), staleLines = linesOf(stale.out);
  ASSERT_FALSE(staleLines.empty());
  EXPECT_EQ(staleLines[0], liveLines[0] + "\tfound") << "the same heading, and where each was found";
  EXPECT_EQ(liveLines.size(), 2001u);
  // The pairs of the freed pages and the records left inside live ones.
  int64_t freed = 0, leftovers = 0;
  for (size_t i = 1; i < staleLines.size(); ++i) {
    const std::string found = staleLines[i].substr(staleLines[i].rfind('\t') + 1);
    freed += found.rfind("freed page ", 0) == 0;
    leftovers += found.rfind("free gap of page ", 0) == 0 || found.rfind("slot past the count of page ", 0) == 0;
  }
  EXPECT_EQ(freed + leftovers, static_cast<int64_t>(staleLines.size()) - 1) << stale.out.substr(0, 2000);
  EXPECT_EQ(std::to_string(freed), infoValue(info.out, "stale pairs"));
  EXPECT_EQ(std::to_string(leftovers), infoValue(info.out, "leftover records"));
  EXPECT_GT(freed, 0) << "the fixture should hold stale pairs";
  // The live entries are each there once: the stale copies are what made
  // the walk over every page print some twice.
  std::vector<std::string> sorted(liveLines.begin() + 1, liveLines.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // A cache without freed pages or leftovers has only the heading.
  RunResult none = runTool("entries --stale " + quoted(fixturePath("versions")));
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(linesOf(none.out), std::vector<std::string>{staleLines[0]});
}

// Older copies of records in the free gap of a live page and named by the
// offset slots past its count, as in a real index of 1996, in either page
// order: each printed once, with where it lies; info counts them.
TEST(ZevoCacheEntries, StaleFindsTheRecordsLeftInsideLivePages) {
  const std::vector<std::string> expected = {
      "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tfound",
      "http://www.left.test/logo.gif\t09/cache31A0000200000A2.gif\timage/gif\t90\t0\t832669260\t0\t"
      "slot past the count of page 1 at 3630",
      "http://www.left.test/news.html\t0A/cache31A0000100000A1.html\ttext/html\t777\t0\t832669200\t0\t"
      "slot past the count of page 2 at 3228",
      "http://www.left.test/\t0B/cache31A0000000000B1.html\ttext/html\t2048\t0\t832579200\t0\t"
      "free gap of page 2 at 3442",
  };
  for (const char* fixture : {"leftovers-unix", "leftovers-unix-big"}) {
    RunResult run = runTool("entries --stale " + quoted(fixturePath(fixture)));
    EXPECT_EQ(run.status, 0) << fixture;
    EXPECT_EQ(linesOf(run.out), expected) << fixture;
    run = runTool("info " + quoted(fixturePath(fixture)));
    EXPECT_EQ(infoValue(run.out, "leftover records"), "3") << fixture;
    EXPECT_EQ(infoValue(run.out, "stale pairs"), "0") << fixture;
    EXPECT_EQ(infoValue(run.out, "entries"), "3") << fixture;
    // The live entries stay what they were.
    run = runTool("entries " + quoted(fixturePath(fixture)));
    EXPECT_EQ(linesOf(run.out).size(), 4u) << fixture;
    EXPECT_EQ(run.out.find("cache31A0000"), std::string::npos) << fixture;
  }
}

// A record left inside a live page whose file is still there is printed
// with the file's name and path as the folder spells them, found without
// regard to case, and one whose file is gone with the index's name and no
// path: the names come from the one listing of the folder the reading
// makes.
TEST(ZevoCacheEntries, StaleRecordsWhoseFileIsThereGiveItsNameAndPath) {
  const std::string cache = makeScratchFolder("cache");
  ASSERT_TRUE(writeTestFile(joinPath(cache, "index.db"), readTestFile(joinPath(fixturePath("leftovers-unix"), "index.db"))));
  ASSERT_TRUE(makeTestFolder(joinPath(cache, "09")));
  ASSERT_TRUE(makeTestFolder(joinPath(cache, "0A")));
  ASSERT_TRUE(writeTestFile(joinPath(joinPath(cache, "09"), "cache31A0000200000A2.gif"), "GIF89a"));
  ASSERT_TRUE(writeTestFile(joinPath(joinPath(cache, "0A"), "CACHE31A0000100000A1.HTML"), "<title>Old news</title>"));
  // TSV escapes the backslashes of a Windows path.
  auto inTsv = [](const std::string& path) {
    std::string escaped;
    for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
  };
  const std::vector<std::string> expected = {
      "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tfound\tpath",
      "http://www.left.test/logo.gif\t09/cache31A0000200000A2.gif\timage/gif\t90\t0\t832669260\t0\t"
      "slot past the count of page 1 at 3630\t" +
          inTsv(joinPath(joinPath(cache, "09"), "cache31A0000200000A2.gif")),
      "http://www.left.test/news.html\t0A/CACHE31A0000100000A1.HTML\ttext/html\t777\t0\t832669200\t0\t"
      "slot past the count of page 2 at 3228\t" +
          inTsv(joinPath(joinPath(cache, "0A"), "CACHE31A0000100000A1.HTML")),
      "http://www.left.test/\t0B/cache31A0000000000B1.html\ttext/html\t2048\t0\t832579200\t0\t"
      "free gap of page 2 at 3442\t",
  };
  RunResult run = runTool("entries --stale --path " + quoted(cache));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(linesOf(run.out), expected);
  // The live entries' files are gone.
  run = runTool("entries --missing -0 " + quoted(cache));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  run = runTool("entries --missing " + quoted(cache));
  EXPECT_EQ(linesOf(run.out).size(), 4u);
}

// Pairs too long for a page are printed where their first page lies, the
// long URL whole.
TEST(ZevoCacheEntries, PrintsBigItemsWhereTheirFirstPageLies) {
  RunResult run = runTool("entries " + quoted(fixturePath("bigitems")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> expected = {
      "url\tfile\ttype\tsize\tmodified\taccessed\texpires",
      "http://big.test/before.html\tM2F3EUDH.HTM\ttext/html\t100\t0\t0\t0",
      "http://big.test/long.cgi?q=" + std::string(5000, 'x') + "\tM4U6TSR2.CGI\ttext/html\t100\t0\t0\t0",
      "http://big.test/after.html\tM9SDRPM4.HTM\ttext/html\t100\t0\t0\t0",
      "http://big.test/record.html\tM7DACR8J.HTM\ttext/html\t100\t0\t0\t0",
  };
  EXPECT_EQ(linesOf(run.out), expected);
}

TEST(ZevoCacheList, ListsEveryRecordVersion) {
  RunResult run = runTool("list " + quoted(fixturePath("versions")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, readTestFile(testDataPath("zevo-cache-list-versions.tsv")));
}

// The same entries written as a Unix cache (index.db, big-endian pages,
// files in subfolders, the titles read from them) list the same documents.
TEST(ZevoCacheList, AUnixCacheListsAsTheSameWindowsCache) {
  const std::pair<const char*, const char*> kTwins[] = {{"versions", "versions-unix"}, {"mixed", "mixed-unix"}};
  for (const auto& [windows, unixCache] : kTwins) {
    RunResult windowsRun = runTool("list " + quoted(fixturePath(windows)));
    RunResult unixRun = runTool("list " + quoted(fixturePath(unixCache)));
    EXPECT_EQ(unixRun.status, 0) << unixCache;
    EXPECT_EQ(unixRun.err, "") << unixCache;
    // Keeps two empty or nearly empty listings from passing as equal in the comparison below.
    EXPECT_GT(linesOf(unixRun.out).size(), 10u) << unixCache;
    EXPECT_EQ(withoutFileColumn(unixRun.out), withoutFileColumn(windowsRun.out)) << unixCache;
    RunResult entries = runTool("entries " + quoted(fixturePath(unixCache)));
    // In these Unix caches list leaves out none of the entries, so both commands print equally
    // many lines, heading included.
    EXPECT_EQ(linesOf(entries.out).size(), linesOf(unixRun.out).size()) << unixCache;
  }
  // The search reads the pages in the subfolders.
  RunResult windowsFound = runTool("search " + quoted(fixturePath("versions")) + " communicator");
  RunResult unixFound = runTool("search " + quoted(fixturePath("versions-unix")) + " communicator");
  EXPECT_EQ(unixFound.status, 0);
  // The heading and two documents.
  EXPECT_EQ(linesOf(unixFound.out).size(), 3u);
  EXPECT_EQ(withoutFileColumn(unixFound.out), withoutFileColumn(windowsFound.out));
}

TEST(ZevoCacheInfo, FailsLikeTheOtherCommands) {
  RunResult run = runTool("info " + quoted(fixturePath("no-such-cache")));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, message784(fixturePath("no-such-cache"), kNoSuchFile));
  run = runTool("entries --stale " + quoted(fixturePath("no-such-cache")));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string cache = quoted(fixturePath("versions"));
  for (const std::string& arguments : {std::string("info"), "info --format tsv " + cache, "info " + cache + " " + cache,
                                       "info --stale " + cache, std::string("entries --stale")}) {
    run = runTool(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find("usage: zevo-cache"), std::string::npos) << arguments;
  }
}
