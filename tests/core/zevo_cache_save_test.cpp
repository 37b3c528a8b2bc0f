// zevo-cache save run as a script runs it, on the Save As fixture cache:
// the lines it prints, the files it writes and its exit statuses.
#include <gtest/gtest.h>


#include <string>
#include <utility>
#include <vector>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

// GoogleTest builds a new object for each test, so every test has its own scratch folder and its
// count of targets starts at 0. SetUp makes the first target, and the table tests ask for another
// before each row.
class ZevoCacheSave : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = makeScratchFolder();
    freshTarget();
  }

  // A new, empty target folder, for each case of a table.
  void freshTarget() {
    // The counter gives out0, out1 and so on, so a target never holds files from an earlier row.
    target = joinPath(scratch, "out" + std::to_string(targets++));
    // A failed ASSERT only leaves this function; the calling test goes on with its next statement.
    ASSERT_TRUE(makeTestFolder(target));
  }

  // Options go before --to and operands after the cache, so a row can leave either empty. The
  // target is whichever folder freshTarget made last.
  RunResult save(const std::string& options, const std::string& operands) {
    return runTool("save " + options + " --to " + ::quoted(target) + " " + ::quoted(fixturePath("save")) +
                       " " + operands,
                   scratch);
  }

  std::string scratch;
  std::string target;
  int targets = 0;
};

const char kSite[] = "http://www.site.test/";

}  // namespace

TEST_F(ZevoCacheSave, PrintsEveryFileItSavesWithItsName) {
  struct Case {
    const char* options;
    const char* operands;
    const char* lines;
  };
  // The options decide which linked files follow the page: all by default, none with none, and
  // just the missing one with text-broken. That file has no URL to print, so its line starts with
  // "missing". With short names the second page.htm cannot also be PAGE.HTM and becomes
  // PAGE~1.HTM.
  const Case cases[] = {
      {"", "http://www.site.test/links.html",
       "http://www.site.test/links.html\tlinks.html\nhttp://www.site.test/page.htm\tpage.htm\nmissing\tmissing.htm\n"},
      {"--options none", "http://www.site.test/links.html", "http://www.site.test/links.html\tlinks.html\n"},
      {"--options text-broken", "http://www.site.test/links.html",
       "http://www.site.test/links.html\tlinks.html\nmissing\tmissing.htm\n"},
      {"--short-names --options text-internal,media-internal", "http://www.site.test/twins.html",
       "http://www.site.test/twins.html\tTWINS.HTM\nhttp://www.site.test/page.htm\tPAGE.HTM\n"
       "http://www.site.test/x/page.htm\tPAGE~1.HTM\n"},
      // A host name stands for every document of its domain.
      {"", "www.other.test", "http://www.other.test/far.gif\tfar.gif\nhttp://www.other.test/far.htm\tfar.htm\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.operands);
    // Without a new folder the second row would find links.html from the first and save under
    // another name.
    freshTarget();
    RunResult run = save(c.options, c.operands);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.lines);
    // The summary goes to standard error even on success, which leaves standard output with
    // nothing but the lines of saved files.
    EXPECT_EQ(run.err.rfind("zevo-cache: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" saved to "), std::string::npos) << run.err;
  }
  // The page of the first case as the program writes it.
  freshTarget();
  save("", std::string(kSite) + "links.html");
  // The expected link is 24 characters long, hence the length of the cut. It names the saved file,
  // so the copy links to its neighbour in the target folder.
  EXPECT_EQ(readTestFile(joinPath(target, "links.html")).substr(0, 24), "<A HREF=\"page.htm\">p</A>");
}

// The tool reads the titles of the pages it names by them only, but names
// them as the program does: a page whose URL names no file, saved itself or
// as the target of a link, takes the name of its title.
TEST_F(ZevoCacheSave, APageWhoseUrlNamesNoFileIsNamedByItsTitle) {
  struct Case {
    const char* options;
    const char* operand;
    const char* line;
  };
  const Case cases[] = {
      {"--options none", "dir/", "http://www.site.test/dir/\tDir Index.htm\n"},
      {"--options text-internal", "match.html", "http://www.site.test/dir/\tDir Index.htm\n"},
      {"--short-names --options text-internal", "match.html", "http://www.site.test/dir/\tDIR-INDE.HTM\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.operand);
    freshTarget();
    RunResult run = save(c.options, std::string(kSite) + c.operand);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
  }
  // The page the link leads to has the name the link was given.
  EXPECT_NE(readTestFile(joinPath(target, "MATCH.HTM")).find("href=\"DIR-INDE.HTM\""), std::string::npos);
}

TEST_F(ZevoCacheSave, NamesOfFilesAlreadyThereAreAnsweredFromTheCommandLine) {
  struct Case {
    const char* choice;
    const char* lines;
    const char* kept;  // page.htm afterwards
  };
  const Case cases[] = {
      {"", "http://www.site.test/page.htm\tpage (1).htm\n", "mine"},
      {"--on-duplicate rename", "http://www.site.test/page.htm\tpage (1).htm\n", "mine"},
      {"--on-duplicate overwrite", "http://www.site.test/page.htm\tpage.htm\n", "<html>page</html>"},
      {"--on-duplicate skip", "", "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    freshTarget();
    ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "mine"));
    RunResult run = save(c.choice, std::string(kSite) + "page.htm");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.lines);
    EXPECT_EQ(readTestFile(joinPath(target, "page.htm")), c.kept);
  }
  // Every name skipped is named, not only the first.
  freshTarget();
  ASSERT_TRUE(writeTestFile(joinPath(target, "page.htm"), "mine"));
  ASSERT_TRUE(writeTestFile(joinPath(target, "links.html"), "mine too"));
  RunResult run = save("--options none --on-duplicate skip", std::string(kSite) + "page.htm " + kSite + "links.html");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("skipped, a file of that name exists: page.htm\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("skipped, a file of that name exists: links.html\n"), std::string::npos) << run.err;
  EXPECT_EQ(readTestFile(joinPath(target, "links.html")), "mine too");
}

TEST_F(ZevoCacheSave, FailuresExitWithTheirMessage) {
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::string cache = ::quoted(fixturePath("save"));
  const Case cases[] = {
      {"save --to " + ::quoted(target) + " " + cache + " http://www.site.test/nowhere.htm",
       "zevo-cache: neither a document nor a domain of the cache: http://www.site.test/nowhere.htm\n"},
      {"save --to " + ::quoted(joinPath(scratch, "no-such-folder")) + " " + cache + " " + kSite + "page.htm",
       "zevo-cache: One ore more files have not been copied! (" + joinPath(scratch, "no-such-folder") +
           ": No such file or directory)\n"},
      {"save --to " + ::quoted(target) + " " + ::quoted(fixturePath("no-such-cache")) + " " + kSite + "page.htm",
       message784(fixturePath("no-such-cache"), kNoSuchFile)},
  };
  for (const Case& c : cases) {
    RunResult run = runTool(c.arguments, scratch);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, c.message) << c.arguments;
  }
  const std::string usageErrors[] = {
      "save " + cache + " " + kSite + "page.htm",
      "save --to " + ::quoted(target) + " " + cache,
      "save --options text-everything --to " + ::quoted(target) + " " + cache + " " + kSite + "page.htm",
      "save --on-duplicate ask --to " + ::quoted(target) + " " + cache + " " + kSite + "page.htm",
  };
  for (const std::string& arguments : usageErrors) {
    RunResult run = runTool(arguments, scratch);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("usage: zevo-cache"), std::string::npos) << arguments;
  }
}

namespace {

// The lines of the tool's output, each split at its tab.
std::vector<std::pair<std::string, std::string>> savedLines(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    size_t tab = line.find('\t');
    lines.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Under Windows a document whose name is the short name of a file there
// would replace that file: the name is taken as the file's, and the
// choice for taken names holds for it. Elsewhere there are no short names.
TEST_F(ZevoCacheSave, ANameThatIsTheShortNameOfAFileThereIsThatFilesName) {
  struct Case {
    const char* choice;
    const char* lines;
    const char* kept;  // longname.html afterwards
  };
#ifdef _WIN32
  const Case cases[] = {
      {"--on-duplicate skip", "", "mine"},
      {"--on-duplicate rename", "http://www.site.test/LONG~131.HTM\tLONG~131 (1).HTM\n", "mine"},
      {"--on-duplicate overwrite", "http://www.site.test/LONG~131.HTM\tlongname.html\n", "short"},
  };
#else
  const Case cases[] = {
      {"--on-duplicate skip", "http://www.site.test/LONG~131.HTM\tLONG~131.HTM\n", "mine"},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    freshTarget();
    ASSERT_TRUE(writeTestFile(joinPath(target, "longname.html"), "mine"));
    RunResult run = save(c.choice, std::string(kSite) + "LONG~131.HTM");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.lines);
    EXPECT_EQ(readTestFile(joinPath(target, "longname.html")), c.kept);
  }
}

// The counters of many documents of one name go up one by one, past a
// name that the folder holds, the same in both forms.
TEST_F(ZevoCacheSave, ManyDocumentsOfOneNameTakeTheCountersInTurn) {
  for (bool shortForm : {false, true}) {
    SCOPED_TRACE(shortForm ? "short" : "long");
    freshTarget();
    ASSERT_TRUE(writeTestFile(joinPath(target, shortForm ? "PAGE~7.HTM" : "page (7).htm"), "mine"));
    RunResult run = runTool(std::string("save ") + (shortForm ? "--short-names " : "") + "--to " + ::quoted(target) +
                                " " + ::quoted(fixturePath("save_many")) + " www.many.test",
                            scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = savedLines(run.out);
    ASSERT_EQ(lines.size(), 300u);
    int counter = 0;
    for (const auto& line : lines) {
      std::string expected = shortForm ? "PAGE.HTM" : "page.htm";
      if (counter) {
        expected = shortForm ? "PAGE~" + std::to_string(counter) + ".HTM" : "page (" + std::to_string(counter) + ").htm";
      }
      ASSERT_EQ(line.second, expected) << line.first;
      ++counter;
      if (counter == 7) ++counter;
    }
    EXPECT_EQ(readTestFile(joinPath(target, shortForm ? "PAGE~7.HTM" : "page (7).htm")), "mine");
  }
}

// A name longer than the file system takes is cut to what it takes,
// keeping its extension, and the job goes on: the page links to the cut
// names, and the missing page is written.
TEST_F(ZevoCacheSave, ANameLongerThanTheFileSystemTakesIsCutKeepingItsExtension) {
  RunResult run = save("", std::string(kSite) + "longnames.html");
  ASSERT_EQ(run.status, 0) << run.err;
  auto lines = savedLines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0].second, "longnames.html");
  std::string page = readTestFile(joinPath(target, "longnames.html"));
  const std::string longUrl = std::string(kSite) + std::string(300, 'n') + ".html";
  std::vector<std::string> contents;
  for (size_t i = 1; i < 3; ++i) {
    const std::string& name = lines[i].second;
    SCOPED_TRACE(lines[i].first);
    EXPECT_LE(name.size(), 255u);
    EXPECT_GT(name.size(), 100u);
    EXPECT_EQ(name.substr(name.size() - 5), ".html");
    EXPECT_EQ(name.substr(0, 50), std::string(50, 'n'));
    EXPECT_NE(page.find("<a href=\"" + name + "\">"), std::string::npos) << page;
    contents.push_back(readTestFile(joinPath(target, name)));
  }
  EXPECT_EQ(lines[1].first, longUrl);
  EXPECT_EQ(contents[0], "long one");
  EXPECT_EQ(contents[1], "long two");
  EXPECT_EQ(lines[3], (std::pair<std::string, std::string>("missing", "missing.htm")));
}

// A page whose name does not say that it is a page opens as plain text
// from disk: it gets the extension of its type, and the links follow.
TEST_F(ZevoCacheSave, APageWhoseExtensionNamesNoPageGetsThePagesExtension) {
  struct Case {
    const char* options;
    const char* lines;
    const char* page;
  };
  const Case cases[] = {
      {"", "http://www.site.test/finder.html\tfinder.html\nhttp://www.site.test/page.htm\tpage.htm\n"
           "http://www.site.test/search.cgi\tsearch.cgi.htm\n",
       "finder.html"},
      {"--short-names", "http://www.site.test/finder.html\tFINDER.HTM\nhttp://www.site.test/page.htm\tPAGE.HTM\n"
                        "http://www.site.test/search.cgi\tSEARCH.HTM\n",
       "FINDER.HTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    freshTarget();
    RunResult run = save(c.options, std::string(kSite) + "finder.html");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.lines);
    std::string saved = savedLines(run.out)[2].second;
    EXPECT_EQ(readTestFile(joinPath(target, c.page)),
              "<a href=\"" + saved + "\">s</a><a href=\"" + saved + "#r\">r</a><a href=\"" +
                  savedLines(run.out)[1].second + "\">p</a>");
    EXPECT_EQ(readTestFile(joinPath(target, saved)), "<title>Found</title><p id=found>found</p>");
  }
}
