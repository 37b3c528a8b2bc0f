// zevo-cache list run as a script runs it, on a cache written by the builder:
// exact output and exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "test_paths.h"
#include "tool_runner.h"

TEST(ZevoCacheList, PrintsWhatTheManifestImplies) {
  struct Case {
    const char* options;
    const char* expected;
  };
  const Case cases[] = {
      {"", "zevo-cache-list-store_listing.tsv"},
      {"--format tsv ", "zevo-cache-list-store_listing.tsv"},
      {"--index-only --format json ", "zevo-cache-list-store_listing-index-only.json"},
  };
  for (const Case& c : cases) {
    RunResult run = runTool(std::string("list ") + c.options + quoted(fixturePath("store_listing")));
    EXPECT_EQ(run.status, 0) << c.options;
    EXPECT_EQ(run.err, "") << c.options;
    EXPECT_EQ(run.out, asToolWrites(readTestFile(testDataPath(c.expected)))) << c.options;
  }
}

TEST(ZevoCacheList, JsonCarriesThePageTitles) {
  RunResult run = runTool("list --format json " + quoted(fixturePath("store_listing")));
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\"title\":\"Caf\\u00e9 & Cr\\u00c8me A<b>\""), std::string::npos);
  // A tab inside a URL comes out as a backslash and a t.
  EXPECT_NE(run.out.find("\"url\":\"http://zevo.org/tab\\there.html\""), std::string::npos);
  EXPECT_NE(run.out.find("\"title\":\"\\\"Quoted\\\" \\\\ title\""), std::string::npos);
  EXPECT_NE(run.out.find("\"title\":\"Found late\""), std::string::npos);
}

// The index marks two GIFs as cut short: JSON says so, with the real
// length against the bytes in the file; TSV keeps its columns.
TEST(ZevoCacheList, JsonSaysWhichFilesAreIncomplete) {
  RunResult run = runTool("list --format json " + quoted(fixturePath("partial-unix")));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"size\":2500,\"modified\":null,\"accessed\":\"1996-06-02T09:16:00Z\",\"expires\":null,"
                         "\"title\":\"map.gif\",\"incomplete\":true,\"real_length\":2575}\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"size\":1500,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"title\":\"photo.gif\",\"incomplete\":true,\"real_length\":1610}\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"title\":\"Partial pictures\"}\n"), std::string::npos) << "a complete page: " << run.out;
  run = runTool("list --index-only --format json " + quoted(fixturePath("partial-unix")));
  EXPECT_NE(run.out.find("\"real_length\":1610}\n"), std::string::npos) << run.out;
  run = runTool("list " + quoted(fixturePath("partial-unix")));
  EXPECT_EQ(run.out.find("1610"), std::string::npos) << run.out;
}

TEST(ZevoCacheList, FailsWithMessage784OnAnInvalidDirectory) {
  const std::pair<std::string, const char*> cases[] = {
      {fixturePath("no-such-cache"), kNoSuchFile},
      {std::string(ZEVO_TEST_DATA_DIR), "it holds neither FAT.DB nor index.db"},
  };
  for (const auto& [directory, reason] : cases) {
    RunResult run = runTool("list " + quoted(directory));
    EXPECT_EQ(run.status, 1) << directory;
    EXPECT_EQ(run.out, "") << directory;
    EXPECT_EQ(run.err, message784(directory, reason)) << directory;
  }
}

TEST(ZevoCacheList, UsageErrorsExitWith2) {
  const std::string cache = quoted(fixturePath("store_listing"));
  // Covers a missing directory, an unknown format, a format without its value, an unknown option
  // and a second directory. entries refuses --index-only although list takes it, "lists" is not
  // accepted for list, and the last row gives no command.
  const std::string usageErrors[] = {"list",
                                     "list --format xml " + cache,
                                     "list --format",
                                     "list --fast " + cache,
                                     "list " + cache + " " + cache,
                                     "entries",
                                     "entries --index-only " + cache,
                                     "entries " + cache + " " + cache,
                                     "lists " + cache,
                                     ""};
  for (const std::string& arguments : usageErrors) {
    RunResult run = runTool(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find("usage: zevo-cache"), std::string::npos) << arguments;
  }
}
