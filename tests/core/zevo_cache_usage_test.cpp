// zevo-cache's answers to wrong arguments and to the questions for help: a
// line that says what was wrong, the command's usage line and where to read
// more, on standard error with status 2; help and the version on standard
// output with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

// Splits at line feeds and leaves them out. A final line feed ends the last line instead of
// starting an empty one, so "a\nb\n" and "a\nb" both give two lines. An empty text gives none, and
// empty lines in between are kept and counted.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // An unfinished last line ends at the text's end. Left at npos, end + 1 would wrap to 0 and
    // the loop would start over without end.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

TEST(ZevoCacheUsage, AUsageErrorSaysWhatWasWrongThenTheCommandsUsage) {
  struct Case {
    std::string arguments;
    std::string reason;
    const char* command;  // whose usage line follows
  };
  const std::string dir = quoted(fixturePath("basic"));
  // The "list --format" row lacks DIR as well, yet the option's missing value is the reason
  // expected. The 300 letters of the long word exceed the limit of 259 bytes on their own.
  const Case cases[] = {
      {"entries", "DIR is missing", "entries"},
      {"entries --bogus " + dir, "unknown option --bogus", "entries"},
      {"list --format", "--format needs a value", "list"},
      {"list --format xml " + dir, "--format takes tsv, csv or json, not xml", "list"},
      {"info " + dir + " extra", "an operand too many: extra", "info"},
      {"search " + dir, "WORD is missing", "search"},
      {"search " + dir + " " + std::string(300, 'w'),
       "the words, joined by spaces, must hold something and be at most 259 bytes", "search"},
      {"save " + dir + " http://a.test/", "--to FOLDER is missing", "save"},
      {"save --options text-all --to x " + dir + " http://a.test/",
       "--options takes a comma-separated list of text-internal, text-external, text-broken, media-internal, "
       "media-external, media-broken, or none; not text-all",
       "save"},
      {"warc " + dir, "OUT.warc.gz is missing", "warc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    RunResult run = runTool(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[0], "zevo-cache: " + c.reason);
    // rfind from position 0 can match only at the start, so this is a prefix test. The space after
    // the command keeps a longer name from passing.
    EXPECT_EQ(lines[1].rfind(std::string("usage: zevo-cache ") + c.command + " ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], std::string("Try 'zevo-cache help ") + c.command + "' for more.");
  }
  // Without a command: every command's usage line.
  for (const std::string& arguments : {std::string(), std::string("frobnicate ") + dir, std::string("help nothing")}) {
    SCOPED_TRACE(arguments);
    RunResult run = runTool(arguments);
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_GE(lines.size(), 8u) << run.err;
    // The empty case is tested first, then the first letter tells "frobnicate" from "help
    // nothing". For the latter the message names the word after help, not help itself.
    EXPECT_EQ(lines[0], arguments.empty()     ? "zevo-cache: no command given"
                        : arguments[0] == 'f' ? "zevo-cache: no such command: frobnicate"
                                              : "zevo-cache: no such command: nothing");
    EXPECT_EQ(lines[1], "usage: zevo-cache entries [--stale | --missing] [--format tsv|json] [--path] [-0] [--hash sha256|md5] "
                         "[--host HOST] [--type TYPE] [--since DATE] [--until DATE] [--url GLOB] DIR");
    EXPECT_EQ(lines.back(), "Try 'zevo-cache --help' for more.");
  }
}

TEST(ZevoCacheUsage, HelpAndTheVersionGoToStandardOutput) {
  const std::string dir = quoted(fixturePath("basic"));
  struct Case {
    std::string arguments;
    const char* start;
  };
  // The warc row gives no OUT.warc.gz and still expects status 0, so --help must win over a
  // missing operand. The version row fixes only the leading "1.", so later digits may change.
  const Case cases[] = {
      {"help list", "usage: zevo-cache list [--index-only]"},
      {"list --help", "usage: zevo-cache list [--index-only]"},
      {"warc " + dir + " --help", "usage: zevo-cache warc [--index-only]"},
      {"help save", "usage: zevo-cache save "},
      {"--help", "usage: zevo-cache entries [--stale | --missing] [--format tsv|json] [--path] [-0] [--hash sha256|md5] "
                         "[--host HOST] [--type TYPE] [--since DATE] [--until DATE] [--url GLOB] DIR\n"},
      {"help", "usage: zevo-cache entries [--stale | --missing] [--format tsv|json] [--path] [-0] [--hash sha256|md5] "
                         "[--host HOST] [--type TYPE] [--since DATE] [--until DATE] [--url GLOB] DIR\n"},
      {"--version", "zevo-cache 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    RunResult run = runTool(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << run.out;
  }
  // One command's help is that command's alone.
  RunResult run = runTool("help info");
  EXPECT_EQ(run.out.find("zevo-cache list"), std::string::npos) << run.out;
  // Two spaces stand before info here, while a usage line has just one after zevo-cache, so only
  // an indented or similarly spaced mention satisfies this.
  EXPECT_NE(run.out.find("  info "), std::string::npos) << run.out;
  EXPECT_EQ(linesOf(runTool("--version").out).size(), 1u);
}
