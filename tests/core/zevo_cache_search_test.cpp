// zevo-cache search run as a script runs it: the lines of list for the
// documents found, the words in the terminal's encoding, exit statuses.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

const char kNoMatch[] = "zevo-cache: No matching documents found!\n";

std::string cache() { return quoted(fixturePath("search_pages")); }

// What list writes for these URLs, heading first, in list's order.
std::string listLinesOf(const std::set<std::string>& urls, const char* options = "") {
  RunResult list = runTool(std::string("list ") + options + cache());
  EXPECT_EQ(list.status, 0);
  std::istringstream lines(list.out);
  std::string line;
  std::string expected;
  bool heading = std::string(options).find("json") == std::string::npos;
  while (std::getline(lines, line)) {
    std::string url = line.substr(0, line.find('\t'));
    if (url.compare(0, 8, "{\"url\":\"") == 0) url = url.substr(8, url.find('"', 8) - 8);
    if (heading || urls.count(url)) expected += line + "\n";
    heading = false;
  }
  return expected;
}

TEST(ZevoCacheSearch, WritesTheListLinesOfTheDocumentsHoldingEveryWord) {
  const struct {
    const char* words;
    std::set<std::string> found;
  } cases[] = {
      {"net scape",
       {"http://www.net.com/both.html", "http://www.net.com/order.html", "http://www.net.com/upper.html",
        "http://links.org/notes.txt"}},
      {"SCAPE   Net",
       {"http://www.net.com/both.html", "http://www.net.com/order.html", "http://www.net.com/upper.html",
        "http://links.org/notes.txt"}},
      {"news",
       {"http://links.org/hidden.html", "http://links.org/index.html", "http://links.org/notes.txt",
        "http://links.org/nul.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    std::string words;
    std::istringstream split(c.words);
    for (std::string word; split >> word;) words += " " + word;
    RunResult run = runTool("search " + cache() + words);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The titles are those list reads from the pages.
    EXPECT_EQ(run.out, listLinesOf(c.found));
    RunResult json = runTool("search --format json " + cache() + words);
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, listLinesOf(c.found, "--format json "));
  }
}

TEST(ZevoCacheSearch, WordsInTheTerminalsEncodingMatchAsCodePage1252) {
  // On Linux the words come as UTF-8, or as code page 1252 bytes where they
  // are not UTF-8; on Windows in the ANSI code page, here 1252.
  const char* const spellings[] = {
#ifndef _WIN32
      "caf\xC3\xA9",
      "CAF\xC3\x89",
#endif
      "caf\xE9",
  };
  for (const char* word : spellings) {
    SCOPED_TRACE(word);
    RunResult run = runTool("search " + cache() + " " + quoted(word));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, listLinesOf({"http://ete.fr/cafe.html"}));
  }
}

// Numeric references above 255, in decimal or hexadecimal, give the code
// page's byte of their character, in titles as in the text searched.
TEST(ZevoCacheSearch, NumericReferencesGiveTheirCodePageCharacters) {
  const char* const words[] = {
#ifndef _WIN32
      "\xE2\x82\xAC"
      "5",
      "l\xE2\x80\x99unit\xC3\xA9",
#endif
      "\x80"
      "5",
      "l\x92unit\xE9 ?",
  };
  for (const char* word : words) {
    SCOPED_TRACE(word);
    RunResult run = runTool("search " + cache() + " " + quoted(word));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, listLinesOf({"http://ete.fr/prix.html"}));
  }
  RunResult json = runTool("list --format json " + cache());
  EXPECT_NE(json.out.find("\"title\":\"\\u201cPrix\\u201d \\u20ac5\""), std::string::npos) << json.out;
}

TEST(ZevoCacheSearch, NothingFoundExitsWith1AndMessage794) {
  const std::string words[] = {
      "netscape nowhere",
      "caf&eacute; news gone",
#ifndef _WIN32
      // A letter code page 1252 cannot write is in no page.
      "caf\xC5\x91",
#endif
  };
  for (const std::string& word : words) {
    RunResult run = runTool("search " + cache() + " " + quoted(word));
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_EQ(run.out, "") << word;
    EXPECT_EQ(run.err, kNoMatch) << word;
  }
}

TEST(ZevoCacheSearch, FailsWithMessage784OnAnInvalidDirectory) {
  RunResult run = runTool("search " + quoted(fixturePath("no-such-cache")) + " net");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, message784(fixturePath("no-such-cache"), kNoSuchFile));
}

TEST(ZevoCacheSearch, UsageErrorsExitWith2) {
  const std::string usageErrors[] = {
      "search " + cache(),
      "search " + cache() + " \"\"",
      "search " + cache() + " \"   \"",
      "search " + cache() + " " + std::string(200, 'w') + " " + std::string(59, 'w'),
      "search --format xml " + cache() + " net",
      "search --index-only " + cache() + " net",
      "search",
  };
  for (const std::string& arguments : usageErrors) {
    RunResult run = runTool(arguments);
    EXPECT_EQ(run.status, 2) << arguments.substr(0, 80);
    EXPECT_EQ(run.out, "") << arguments.substr(0, 80);
    EXPECT_NE(run.err.find("usage: zevo-cache"), std::string::npos) << arguments.substr(0, 80);
  }
  // 259 bytes are still a search.
  RunResult longest = runTool("search " + cache() + " " + std::string(200, 'w') + " " + std::string(58, 'w'));
  EXPECT_EQ(longest.status, 1);
  EXPECT_EQ(longest.err, kNoMatch);
}

}  // namespace
