// zevo-cache list and entries with --hash, and entries --missing, run as a
// script runs them: the checksums of the cache files (those sha256sum and
// md5sum give for the builder's files), read under the names they were
// found by, and the usage errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tool_runner.h"

namespace {

std::string cache() { return quoted(fixturePath("letter_case-unix")); }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string lastField(const std::string& line) { return line.substr(line.rfind('\t') + 1); }

const char kSameSha256[] = "c52c6c2885a70181d11edd336135abf6758d7199c5ca491833c6dffe2d1a181f";
const char kUpperSha256[] = "5ac8027a01be5902a90b5ada2a3e3cc7b44e7b4d2a6f805f8e1f52024e40f5f0";
const char kLogoSha256[] = "f04d27c13ef41f47e24e6159f004bec7654cf10b32a80beb4f8a905669b5d5b6";
const char kSameMd5[] = "8bb78c746556c44246e7f99c73c00fa0";

}  // namespace

TEST(ZevoCacheHash, ListAddsTheChecksumOfEachCacheFile) {
  RunResult run = runTool("list --hash sha256 " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], "url\tfile\ttype\tsize\tmodified\taccessed\texpires\ttitle\tsha256");
  // In list's order: logo.gif, same.html, upper.html (whose folder is
  // spelt otherwise on disk).
  EXPECT_EQ(lastField(lines[1]), kLogoSha256);
  EXPECT_EQ(lastField(lines[2]), kSameSha256);
  EXPECT_EQ(lastField(lines[3]), kUpperSha256);
  EXPECT_NE(lines[2].find("\tSpelt alike\t"), std::string::npos) << "the title stays before it";
  run = runTool("list --index-only --format json --hash md5 " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(std::string("\"title\":\"same.html\",\"md5\":\"") + kSameMd5 + "\"}\n"), std::string::npos)
      << run.out;
}

TEST(ZevoCacheHash, EntriesAddsTheChecksumAndMissingListsTheFilesGone) {
  RunResult run = runTool("entries --hash sha256 " + cache());
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tsha256");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string url = lines[i].substr(0, lines[i].find('\t'));
    const char* expected = url == "http://www.case.test/upper.html" ? kUpperSha256
                           : url == "http://www.case.test/same.html" ? kSameSha256
                                                                     : kLogoSha256;
    EXPECT_EQ(lastField(lines[i]), expected) << url;
  }
  // The basic fixture's two entries without their files, the checksum empty.
  run = runTool("entries --missing --hash md5 " + quoted(fixturePath("basic")));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "url\tfile\ttype\tsize\tmodified\taccessed\texpires\tmd5\n"
            "http://www.quorv.com/gone.html\tM0000005.HTM\ttext/html\t0\t0\t857433600\t0\t\n"
            "http://www.quorv.com/folder.html\tM0000007.HTM\ttext/html\t0\t0\t857606400\t0\t\n");
  run = runTool("entries --missing " + cache());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "url\tfile\ttype\tsize\tmodified\taccessed\texpires\n") << "every file is there";
}

TEST(ZevoCacheHash, UsageErrors) {
  for (const std::string& arguments :
       {"list --hash sha1 " + cache(), std::string("list --hash"), "entries --hash crc32 " + cache(),
        "entries --stale --missing " + cache(), "search --hash md5 " + cache() + " zebrafinch"}) {
    RunResult run = runTool(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find("usage: zevo-cache"), std::string::npos) << arguments;
  }
}
