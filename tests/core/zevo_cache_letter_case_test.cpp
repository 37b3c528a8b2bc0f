// zevo-cache on a Unix cache whose files lie under names of another letter
// case than the index gives (the subfolder too): each file is read under the
// name it was found by, for titles, search, save and warc.
#include <gtest/gtest.h>

#include <string>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

std::string cache() { return quoted(fixturePath("letter_case-unix")); }

}  // namespace

TEST(ZevoCacheLetterCase, ListReadsTheTitlesOfFilesSpeltOtherwise) {
  RunResult run = runTool("list " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  // The file column gives the name on disk.
  EXPECT_NE(run.out.find("\t7d/cache3300a1b200067d.html\ttext/html\t114\t\t1996-05-01T10:00:00Z\t\tFolder in other "
                         "case\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\tSpelt alike\n"), std::string::npos) << run.out;
}

TEST(ZevoCacheLetterCase, SearchReadsThePagesOfFilesSpeltOtherwise) {
  RunResult run = runTool("search " + cache() + " zebrafinch");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("http://www.case.test/upper.html\t"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("http://www.case.test/same.html\t"), std::string::npos) << run.out;
}

TEST(ZevoCacheLetterCase, SaveCopiesFilesSpeltOtherwise) {
  std::string scratch = makeScratchFolder();
  std::string target = joinPath(scratch, "out");
  ASSERT_TRUE(makeTestFolder(target));
  RunResult run = runTool("save --to " + ::quoted(target) + " " + cache() + " www.case.test", scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "http://www.case.test/logo.gif\tlogo.gif\nhttp://www.case.test/same.html\tsame.html\n"
            "http://www.case.test/upper.html\tupper.html\n");
  std::string page = readTestFile(joinPath(target, "upper.html"));
  EXPECT_NE(page.find("A zebrafinch sings."), std::string::npos) << page;
  EXPECT_NE(page.find("SRC=\"logo.gif\""), std::string::npos) << page;
  EXPECT_EQ(readTestFile(joinPath(target, "logo.gif")).size(), 40u);
}

TEST(ZevoCacheLetterCase, WarcArchivesFilesSpeltOtherwise) {
  std::string scratch = makeScratchFolder();
  std::string archive = joinPath(scratch, "case.warc.gz");
  RunResult run = runTool("warc " + cache() + " " + ::quoted(archive), scratch);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_GT(readTestFile(archive).size(), 0u);
}
