// The fields zevo-cache gives of a document's cache file: its name as found
// on disk (the basic fixture's Case.html lies in m0000006.htm, the index
// says M0000006.HTM), its path with --path, the paths alone with -0, and
// entries as JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

#ifdef _WIN32
const char kSeparator[] = "\\";
#else
const char kSeparator[] = "/";
#endif

std::string basic() { return fixturePath("basic"); }

}  // namespace

TEST(ZevoCacheFiles, TheFileFieldIsTheNameOnDisk) {
  const std::string commands[] = {"list ",    "list --format json ",   "list --format csv ", "list --index-only ",
                                  "entries ", "entries --format json "};
  // Each command ends in a blank because the quoted folder is appended directly.
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    RunResult run = runTool(command + quoted(basic()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("m0000006.htm"), std::string::npos) << run.out;
    // The search minds case, so this fails if the index's spelling shows up anywhere in the
    // output.
    EXPECT_EQ(run.out.find("M0000006.HTM"), std::string::npos) << run.out;
  }
}

TEST(ZevoCacheFiles, PathGivesWhereEachFileWasFound) {
  const std::string path = basic() + kSeparator + "m0000006.htm";
  // TSV and JSON escape the backslashes of a Windows path.
  std::string escapedPath;
  // On Windows Z:\a becomes Z:\\a; a POSIX path without backslashes stays as it is.
  for (char c : path) escapedPath += c == '\\' ? std::string("\\\\") : std::string(1, c);
  struct Case {
    const char* command;
    std::string heading;  // empty: none
    std::string line;
  };
  // The two commands write the same document differently: list gives dates as text and leaves a
  // missing one empty, while entries gives seconds and 0. Both access times are the same moment,
  // as 857520000 is 1997-03-05T00:00:00Z. Only list has a title column, and path comes last in
  // both.
  const Case cases[] = {
      {"list --path ", "url\tfile\ttype\tsize\tmodified\taccessed\texpires\ttitle\tpath\n",
       "http://www.quorv.com/Case.html\tm0000006.htm\ttext/html\t20\t\t1997-03-05T00:00:00Z\t\tCase.html\t" +
           escapedPath + "\n"},
      {"entries --path ", "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tpath\n",
       "http://www.quorv.com/Case.html\tm0000006.htm\ttext/html\t20\t0\t857520000\t0\t" + escapedPath + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    RunResult run = runTool(c.command + quoted(basic()));
    ASSERT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can match only there, so this means "starts with".
    EXPECT_EQ(run.out.rfind(c.heading, 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
  }
  for (const char* command : {"list --format json --path ", "entries --format json --path "}) {
    SCOPED_TRACE(command);
    RunResult run = runTool(command + quoted(basic()));
    ASSERT_EQ(run.status, 0) << run.err;
    // The closing brace and line end in the pattern make path the last member of its object.
    EXPECT_NE(run.out.find(",\"path\":\"" + escapedPath + "\"}\n"), std::string::npos) << run.out;
  }
}

TEST(ZevoCacheFiles, NullEndsEachPathWithANulAndPrintsNothingElse) {
  for (const char* command : {"list -0 ", "list --null --format json ", "entries -0 ", "search --null "}) {
    SCOPED_TRACE(command);
    // Only search needs a word to look for after the folder.
    RunResult run = runTool(command + quoted(basic()) + (std::string(command).rfind("search", 0) == 0 ? " quorv" : ""));
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\0');
    // Without any line end there can be no heading, and --null wins over --format json.
    EXPECT_EQ(run.out.find('\n'), std::string::npos);
    std::vector<std::string> paths;
    // Each path runs up to its NUL and the next starts one past it: "a\0b\0" gives a and b.
    for (size_t start = 0; start < run.out.size();) {
      size_t end = run.out.find('\0', start);
      paths.push_back(run.out.substr(start, end - start));
      start = end + 1;
    }
    for (const std::string& path : paths) {
      EXPECT_EQ(path.rfind(basic() + kSeparator, 0), 0u) << path;
      // Reading the file through the printed path shows that the path needs no unescaping, unlike
      // the one in TSV or JSON.
      EXPECT_FALSE(readTestFile(path).empty()) << path;
    }
    if (std::string(command).rfind("entries", 0) == 0) {
      // The same 14 entries that the JSON test below counts as lines, so each one has a path here.
      EXPECT_EQ(paths.size(), 14u);
    }
  }
}

TEST(ZevoCacheFiles, EntriesAsJsonHaveSecondsAndNullForNoDate) {
  RunResult run = runTool("entries --format json " + quoted(basic()));
  ASSERT_EQ(run.status, 0) << run.err;
  // This file is in upper case on disk and the next one in lower case, so neither spelling is a
  // fixed rule of the output.
  EXPECT_EQ(run.out.rfind("{\"url\":\"http://www.quorv.com/\",\"file\":\"M0000001.HTM\",\"type\":\"text/html\","
                          "\"size\":72,\"modified\":854784000,\"accessed\":857210400,\"expires\":859852800}\n",
                          0),
            0u)
      << run.out;
  // A missing date is null here, where the TSV form of entries writes 0.
  EXPECT_NE(run.out.find("{\"url\":\"http://www.quorv.com/Case.html\",\"file\":\"m0000006.htm\",\"type\":\"text/html\","
                         "\"size\":20,\"modified\":null,\"accessed\":857520000,\"expires\":null}\n"),
            std::string::npos)
      << run.out;
  // One line for each entry leaves no room for a heading or an enclosing array.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 14);
}
