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
    size_t first = line.find('\t');
    size_t second = line.find('\t', first + 1);
    lines.push_back(line.substr(0, first) + line.substr(second));
  }
  return lines;
}

std::string infoValue(const std::string& out, const std::string& key) {
  for (const std::string& line : linesOf(out)) {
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
            "damaged records: 7\nbig items: 0\nstale pairs: 0\ntotal size: 6032\n");
  run = runTool("info --format json " + quoted(fixturePath("versions-unix")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "{\"index\":\"index.db\",\"page_size\":4096,\"byte_order\":\"big-endian\",\"hash_header\":\"sound\","
            "\"entries\":13,\"version_3_entries\":3,\"version_4_entries\":4,\"version_5_entries\":6,"
            "\"missing_files\":0,\"damaged_records\":7,\"big_items\":0,\"stale_pairs\":0,\"total_size\":6032}\n");
  struct Case {
    const char* fixture;
    const char* key;
    const char* value;
  } cases[] = {
      {"basic", "missing files", "2"}, {"basic", "entries", "16"},        {"bigitems", "big items", "2"},
      {"bigitems", "entries", "4"},    {"bigitems", "total size", "400"}, {"damaged", "damaged records", "8"},
      {"mixed", "entries", "2000"},    {"nofiles", "total size", "0"},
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
  EXPECT_EQ(staleLines[0], liveLines[0]) << "the same heading";
  EXPECT_EQ(liveLines.size(), 2001u);
  EXPECT_EQ(std::to_string(staleLines.size() - 1), infoValue(info.out, "stale pairs"));
  EXPECT_GT(staleLines.size(), 1u) << "the fixture should hold stale pairs";
  // The live entries are each there once: the stale copies are what made
  // the walk over every page print some twice.
  std::vector<std::string> sorted(liveLines.begin() + 1, liveLines.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // A cache without freed pages has only the heading.
  RunResult none = runTool("entries --stale " + quoted(fixturePath("versions")));
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(linesOf(none.out), std::vector<std::string>{liveLines[0]});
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
    EXPECT_GT(linesOf(unixRun.out).size(), 10u) << unixCache;
    EXPECT_EQ(withoutFileColumn(unixRun.out), withoutFileColumn(windowsRun.out)) << unixCache;
    RunResult entries = runTool("entries " + quoted(fixturePath(unixCache)));
    EXPECT_EQ(linesOf(entries.out).size(), linesOf(unixRun.out).size()) << unixCache;
  }
  // The search reads the pages in the subfolders.
  RunResult windowsFound = runTool("search " + quoted(fixturePath("versions")) + " communicator");
  RunResult unixFound = runTool("search " + quoted(fixturePath("versions-unix")) + " communicator");
  EXPECT_EQ(unixFound.status, 0);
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
