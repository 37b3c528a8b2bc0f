// The filters of zevo-cache list, entries, search and save (--host, --type,
// --since, --until, --url), run as a script runs them, and their usage
// errors. warc's are checked against warcio in check-zevo-cache-warc.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

// Already quoted for the shell, so the tests append it to a command as it stands.
std::string cache() { return quoted(fixturePath("store_listing")); }

// The first field of each line after the heading.
std::vector<std::string> urlsOf(const std::string& out) {
  std::vector<std::string> urls;
  std::istringstream in(out);
  std::string line;
  // The first line is dropped unseen, so a lone heading and an empty output both give an empty
  // list. JSON lines have no heading and must not come through here.
  std::getline(in, line);
  while (std::getline(in, line)) urls.push_back(line.substr(0, line.find('\t')));
  return urls;
}

using Urls = std::vector<std::string>;

}  // namespace

TEST(ZevoCacheFilter, ListKeepsTheDocumentsEveryFilterLetsPass) {
  // The URLs are compared in the order listed, not as a set. pic.png passes --since 1997-03-09 but
  // not one second later, which pins its time to midnight. 857000000 is 1997-02-26T23:33:20Z. The
  // glob with four question marks takes late.html but not port.html, whose host part carries a
  // port, nor entities.html, whose name is too long.
  const struct {
    const char* filters;
    Urls urls;
  } cases[] = {
      // The host in any case, whatever the port.
      {"--host WWW.QUORV.COM --type text/html",
       {"http://www.quorv.com/", "http://www.quorv.com/entities.html", "http://www.quorv.com/folder/",
        "http://www.quorv.com/late.html", "http://www.quorv.com/notitle.html", "http://WWW.Quorv.com:8080/port.html"}},
      {"--type \"image/*\"", {"http://www.quorv.com/logo.gif", "http://www.quorv.com/pic.png"}},
      {"--type TEXT/PLAIN", {"ftp://ftp.zevo.org/pub/file.txt", "http://www.quorv.com/readme.txt"}},
      // A day alone for --until is that whole day; --since its first second.
      {"--since 1997-03-09 --until 1997-03-10", {"http://www.quorv.com/app.zip", "http://www.quorv.com/pic.png"}},
      {"--since 1997-03-09T00:00:01 --until 1997-03-10", {"http://www.quorv.com/app.zip"}},
      // The last modification counts as well as the last access.
      {"--since 1997-02-01T08:00Z --until 1997-02-01T08:00Z", {"http://www.quorv.com/"}},
      {"--since 2038-01-01", {"http://zevo.org/tab%09here.html"}},
      {"--until 857000000", {"http://www.quorv.com/"}},
      // The glob covers the whole URL, in any case.
      {"--url \"*.TXT\"", {"ftp://ftp.zevo.org/pub/file.txt", "http://www.quorv.com/readme.txt"}},
      {"--url \"http://www.quorv.com/????.h*\"", {"http://www.quorv.com/late.html"}},
      {"--url \"*zevo.org/*\" --type text/html",
       {"https://secure.zevo.org/account.html", "http://zevo.org/tab%09here.html"}},
      {"--host nowhere.test", {}},
  };
  for (const auto& c : cases) {
    RunResult run = runTool(std::string("list --index-only ") + c.filters + " " + cache());
    // A list that the filters leave empty still succeeds, unlike a search without a match, which
    // ends with 1.
    EXPECT_EQ(run.status, 0) << c.filters << ": " << run.err;
    EXPECT_EQ(urlsOf(run.out), c.urls) << c.filters;
  }
  // JSON lines go the same way.
  RunResult json = runTool("list --index-only --format json --type image/png " + cache());
  EXPECT_EQ(json.out.find("{\"url\":\"http://www.quorv.com/pic.png\""), 0u) << json.out;
  // The first line end is also the last character, so there is exactly one line: the single PNG,
  // without a heading.
  EXPECT_EQ(json.out.find('\n'), json.out.size() - 1) << json.out;
}

TEST(ZevoCacheFilter, EntriesSearchAndSaveFilterAlike) {
  RunResult entries = runTool("entries --type \"image/*\" " + cache());
  EXPECT_EQ(entries.status, 0);
  EXPECT_EQ(urlsOf(entries.out), (Urls{"http://www.quorv.com/logo.gif", "http://www.quorv.com/pic.png"}));
  // The leftovers come from another fixture, and their output starts with a heading too, which
  // urlsOf drops.
  RunResult stale = runTool("entries --stale --url \"*news.html\" " + quoted(fixturePath("leftovers-unix")));
  EXPECT_EQ(urlsOf(stale.out), (Urls{"http://www.left.test/news.html"}));
  // A search finds only what the filters let pass; nothing left is no match.
  RunResult all = runTool("search " + quoted(fixturePath("search_pages")) + " netscape");
  RunResult found = runTool("search --url \"*.txt\" " + quoted(fixturePath("search_pages")) + " netscape");
  ASSERT_EQ(all.status, 0);
  // The word alone must find more than the word with the filter; otherwise the filter would have
  // removed nothing and the check of the endings below would prove little.
  EXPECT_LT(urlsOf(found.out).size(), urlsOf(all.out).size());
  for (const std::string& url : urlsOf(found.out)) EXPECT_EQ(url.substr(url.size() - 4), ".txt");
  RunResult none = runTool("search --host nowhere.test " + quoted(fixturePath("search_pages")) + " netscape");
  EXPECT_EQ(none.status, 1);
  // Without a match not even the heading is printed; the message goes to standard error alone.
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "zevo-cache: No matching documents found!\n");

  std::string scratch = makeScratchFolder();
  std::string target = joinPath(scratch, "out");
  ASSERT_TRUE(makeTestFolder(target));
  // Passing scratch puts stderr.txt beside the target folder instead of among the saved files, and
  // keeps runTool from making the scratch folder afresh while the test still uses it. The leading
  // :: matters for target: std::quoted, where a header declares it, fits a non-const std::string
  // better and would be chosen through argument lookup.
  RunResult saved = runTool("save --options none --type \"image/*\" --to " + ::quoted(target) + " " +
                                quoted(fixturePath("sample")) + " www.quorv.com",
                            scratch);
  EXPECT_EQ(saved.status, 0) << saved.err;
  // save prints the URL and the file name it gave, without a heading.
  EXPECT_EQ(saved.out,
            "http://www.quorv.com/images/bullet.gif\tbullet.gif\nhttp://www.quorv.com/images/logo.gif\tlogo.gif\n"
            "http://www.quorv.com/images/product.jpg\tproduct.jpg\n");
  RunResult nothing = runTool(
      "save --host other.test --to " + ::quoted(target) + " " + quoted(fixturePath("sample")) + " www.quorv.com",
      scratch);
  // The operand does name documents here, but the filter leaves none, which save reports with
  // status 1 and words of its own.
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.out, "");
  EXPECT_EQ(nothing.err, "zevo-cache: no document of the operands passes the filters\n");
}

TEST(ZevoCacheFilter, ValuesThatAreNoFilterAreUsageErrors) {
  // The values fail in different ways: no date at all, a well-formed date that the calendar lacks
  // (February 30), an hour past 23, a count of seconds too large, and empty names. The message
  // repeats the value as given, so an empty one leaves nothing after "not: ".
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"list --since yesterday ",
       "zevo-cache: --since takes a date as YYYY-MM-DD[THH:MM[:SS]] (UTC) or seconds "
       "since 1970, not: yesterday\n"},
      {"entries --until 1997-02-30 ",
       "zevo-cache: --until takes a date as YYYY-MM-DD[THH:MM[:SS]] (UTC) or seconds "
       "since 1970, not: 1997-02-30\n"},
      {"warc --since 1997-03-01T25:00 ",
       "zevo-cache: --since takes a date as YYYY-MM-DD[THH:MM[:SS]] (UTC) or "
       "seconds since 1970, not: 1997-03-01T25:00\n"},
      {"list --until 99999999999 ",
       "zevo-cache: --until takes a date as YYYY-MM-DD[THH:MM[:SS]] (UTC) or seconds "
       "since 1970, not: 99999999999\n"},
      {"list --host \"\" ", "zevo-cache: --host takes a host name, not: \n"},
      {"search --type \"\" ", "zevo-cache: --type takes a MIME type, not: \n"},
  };
  for (const auto& c : cases) {
    std::string arguments = std::string(c.arguments) + cache();
    // warc needs an output file and search a word; with them supplied, the filter value is the
    // only thing wrong with the command.
    if (arguments.rfind("warc", 0) == 0) arguments += " " + ::quoted(joinPath(makeScratchFolder(), "x.warc.gz"));
    if (arguments.rfind("search", 0) == 0) arguments += " word";
    RunResult run = runTool(arguments);
    // Status 2 marks a usage error, apart from the 1 of a command that found nothing.
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    // Only the first line is compared, with its line end, because the usage text follows it. If
    // there were no line end, npos + 1 would wrap to 0 and the empty text would not match.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message) << arguments;
    EXPECT_NE(run.err.find("usage: zevo-cache"), std::string::npos) << arguments;
  }
  // Here the option is the last word and has no value at all, not even an empty one.
  RunResult missing = runTool("list --url");
  EXPECT_EQ(missing.status, 2);
}
