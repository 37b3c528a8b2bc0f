// zevo-cache save run as a script runs it, on the Save As fixture cache:
// the lines it prints, the files it writes and its exit statuses.
#include <gtest/gtest.h>


#include <string>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

class ZevoCacheSave : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = makeScratchFolder();
    freshTarget();
  }

  // A new, empty target folder, for each case of a table.
  void freshTarget() {
    target = joinPath(scratch, "out" + std::to_string(targets++));
    ASSERT_TRUE(makeTestFolder(target));
  }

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
    freshTarget();
    RunResult run = save(c.options, c.operands);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.lines);
    EXPECT_EQ(run.err.rfind("zevo-cache: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" saved to "), std::string::npos) << run.err;
  }
  // The page of the first case as the program writes it.
  freshTarget();
  save("", std::string(kSite) + "links.html");
  EXPECT_EQ(readTestFile(joinPath(target, "links.html")).substr(0, 24), "<A HREF=\"page.htm\">p</A>");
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
