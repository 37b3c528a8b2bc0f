// zevo-cache's texts where a terminal, a TSV or a CSV reader meets them: the
// console_texts fixture's URLs with control bytes, tabs, line feeds and
// backslashes, a quoted title with a comma, and code page 1252 letters.
#include <gtest/gtest.h>

#include <string>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

// CR LF ends a CSV record; the tests read the tool's output in text mode,
// which makes it a line feed on Windows.
#ifdef _WIN32
const char kCsvEnd[] = "\n";
#else
const char kCsvEnd[] = "\r\n";
#endif

const char kEscapes[] = "http://evil.test/%1B]0;PWNED%07%1B[31m.html";

std::string cache() { return quoted(fixturePath("console_texts")); }

}  // namespace

TEST(ZevoCacheTexts, ControlBytesOfUrlsAreWrittenAsPercentEscapes) {
  const std::string scratch = makeScratchFolder();
  const std::string target = joinPath(scratch, "saved");
  ASSERT_TRUE(makeTestFolder(target));
  const std::string commands[] = {
      "list " + cache(),
      "list --format csv " + cache(),
      "list --index-only " + cache(),
      "entries " + cache(),
      "search " + cache() + " escapes",
      "save --options none --to " + quoted(target) + " " + cache() + " evil.test",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    RunResult run = runTool(command, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(kEscapes), std::string::npos) << run.out;
    for (char control = 1; control < 0x20; ++control) {
      if (control == '\t' || control == '\n' || control == '\r') continue;
      EXPECT_EQ(run.out.find(control), std::string::npos) << static_cast<int>(control);
      EXPECT_EQ(run.err.find(control), std::string::npos) << static_cast<int>(control);
    }
    EXPECT_EQ(run.out.find('\x7f'), std::string::npos);
  }
}

TEST(ZevoCacheTexts, TsvEscapesTabsLineBreaksAndBackslashesSoThatEachLineIsOneRecord) {
  RunResult run = runTool("entries " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  const char* lines[] = {
      "http://evil.test/a%09b.html\tE0000003.HTM\ttext/html\t18\t0\t857347200\t0\n",
      "http://evil.test/a%0Ab.html\tE0000004.HTM\ttext/html\t19\t0\t857433600\t0\n",
      "http://evil.test/back\\\\slash.html\tE0000005.HTM\ttext/html\t19\t0\t857520000\t0\n",
      "http://evil.test/typed.bin\tE0000007.BIN\tapplication/x\\tb\t3\t0\t857692800\t0\n",
  };
  for (const char* line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // One heading and one line per entry: nothing split a line.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 9);

  run = runTool("list " + quoted(fixturePath("store_listing")));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\t\"Quoted\" \\\\ title\n"), std::string::npos) << run.out;
}

TEST(ZevoCacheTexts, CsvQuotesFieldsAsRfc4180Says) {
  RunResult run = runTool("list --format csv " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string lines[] = {
      std::string("url,file,type,size,modified,accessed,expires,title") + kCsvEnd,
      std::string("http://evil.test/quoted.html,E0000006.HTM,text/html,36,,1997-03-06T00:00:00Z,,"
                  "\"\"\"Quoted, with a comma\"") +
          kCsvEnd,
      std::string("http://evil.test/a%09b.html,E0000003.HTM,text/html,18,,1997-03-03T00:00:00Z,,Tab") + kCsvEnd,
      asToolWrites("http://evil.test/café.html,E0000008.HTM,text/html,38,,1997-03-08T00:00:00Z,,Été au café") + kCsvEnd,
  };
  for (const std::string& line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  EXPECT_EQ(run.out.rfind(lines[0], 0), 0u);
}

TEST(ZevoCacheTexts, NamesAndTitlesAreUtf8OnPosixAndTheProgramsCodePageOnWindows) {
  RunResult run = runTool("list " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(asToolWrites("http://evil.test/café.html\tE0000008.HTM\ttext/html\t38\t\t"
                                      "1997-03-08T00:00:00Z\t\tÉté au café\n")),
            std::string::npos)
      << run.out;

  // The URL comes back in the terminal's encoding (the ANSI code page on
  // Windows); the saved file's name is the one the file manager shows and a
  // browser looks for.
  const std::string scratch = makeScratchFolder();
  const std::string target = joinPath(scratch, "saved");
  ASSERT_TRUE(makeTestFolder(target));
  run = runTool("save --options none --to " + quoted(target) + " " + cache() + " " +
                    quoted(asToolWrites("http://evil.test/café.html")),
                scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, asToolWrites("http://evil.test/café.html\tcafé.html\n"));
  EXPECT_EQ(readTestFile(joinPath(target, asToolWrites("café.html"))).substr(0, 26),
            "<title>\xc9t\xe9 au caf\xe9</title>");
}

TEST(ZevoCacheTexts, AUrlAsTheListingsPrintItNamesItsDocumentForSave) {
  const std::string scratch = makeScratchFolder();
  const std::string target = joinPath(scratch, "saved");
  ASSERT_TRUE(makeTestFolder(target));
  for (const char* url : {kEscapes, "http://evil.test/del%7F.html", "http://evil.test/a%09b.html"}) {
    SCOPED_TRACE(url);
    RunResult run = runTool("save --options none --on-duplicate overwrite --to " + quoted(target) + " " + cache() +
                                " " + quoted(url),
                            scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(std::string(url) + "\t", 0), 0u) << run.out;
  }
}
