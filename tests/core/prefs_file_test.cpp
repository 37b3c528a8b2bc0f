/*
 * Exercises reading and rewriting of prefs.js text and the replacement of the file on disk. Short
 * cases are literal strings, while the byte-for-byte cases come from pairs of files in the prefs
 * data folder. Rewritten text is read back through checkFrequencyFromPrefs, so writer and reader
 * have to agree on which call is in force. The replacement runs through a table of functions whose
 * shared static switches inject failures, and each case must set those switches before it calls.
 */
#include "profile/prefs_file.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>

#include "extract/file_helpers.h"
#include "platform/platform.h"
#include "profile/file_replacement.h"
#include "test_paths.h"

namespace {

std::string dataPath(const std::string& name) { return joinPath(testDataPath("prefs"), name); }

std::string fileBytes(const std::string& path) { return readTestFile(path); }

std::string rewritten(const std::string& text, CheckFrequency frequency) {
  int32_t length = -1;
  char* bytes = rewriteCheckFrequency(text.data(), static_cast<int32_t>(text.size()), frequency, &length);
  if (!bytes) return "<none>";
  std::string result(bytes, static_cast<size_t>(length));
  delete[] bytes;
  return result;
}

}  // namespace

// The result runs from the value to the end of the text, so each row lists the closing bracket
// too. The name has to stand in quotes and match in full, without regard to case. Blanks and
// repeated commas behind it are skipped: ",\t , " still leads to "D". Comments are passed over, an
// unterminated one hides the rest, and an unclosed quote ends with its line, so the call on the
// next line is found.
TEST(PrefsFile, FindsTheValueBehindTheQuotedName) {
  struct Case {
    const char* text;
    const char* value;  // what the result points at, or null
  } cases[] = {
      {"user_pref(\"browser.cache.directory\", \"C:\\\\x\");", "\"C:\\\\x\");"},
      {"user_pref(\"Browser.Cache.Directory\",\t , \"D\");", "\"D\");"},
      {"user_pref(\"browser.cache.directory\"", ""},
      {"user_pref(browser.cache.directory, \"x\");", nullptr},
      {"user_pref(\"browser.cache.directory.old\", \"x\");", nullptr},
      {"user_pref(\"my.browser.cache.directory\", \"x\");", nullptr},
      {"// user_pref(\"browser.cache.directory\", \"x\");\nuser_pref(\"browser.cache.directory\", \"y\");", "\"y\");"},
      {"/* \"browser.cache.directory\" */ user_pref(\"browser.cache.directory\", 1", "1"},
      {"/* unterminated \"browser.cache.directory\", \"x\"", nullptr},
      {"user_pref(\"a\", \"//\"); user_pref(\"browser.cache.directory\", 2", "2"},
      {"user_pref(\"a\", \"/*\"); user_pref(\"browser.cache.directory\", 3", "3"},
      {"user_pref(\"a\", 'x\"y'); user_pref(\"browser.cache.directory\", 4", "4"},
      {"user_pref(\"stray quote);\nuser_pref(\"browser.cache.directory\", 5", "5"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* found = findPrefValue(kPrefCacheDirectory, c.text);
    // Null and empty are two different outcomes: null means that the name is not there, an empty
    // string that the name is there with nothing behind it.
    if (!c.value) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_STREQ(found, c.value);
    }
  }
  EXPECT_EQ(findPrefValue(kPrefCacheDirectory, nullptr), nullptr);
}

// A quoted value is taken with its escapes undone, and one that is never closed runs to the end of
// the text. An unquoted value, a missing name or null text all give "cache" under the root, with a
// backslash added only if the root does not end in one.
TEST(PrefsFile, CacheDirectoryFromTheQuotedValueOrUnderTheRoot) {
  struct Case {
    const char* text;
    const char* root;
    const char* directory;
  } cases[] = {
      {"user_pref(\"browser.cache.directory\", \"D:\\\\Web\\\\Cache\");", "C:\\NS", "D:\\Web\\Cache"},
      {"user_pref(\"browser.cache.directory\", \"a\\\"b\");", "C:\\NS", "a\"b"},
      {"user_pref(\"browser.cache.directory\", \"open to the end", "C:\\NS", "open to the end"},
      {"user_pref(\"browser.cache.directory\", C:\\cache);", "C:\\NS\\Users\\user1", "C:\\NS\\Users\\user1\\cache"},
      {"user_pref(\"other\", 1);", "C:\\NS\\Users\\user1\\", "C:\\NS\\Users\\user1\\cache"},
      {nullptr, "C:\\NS", "C:\\NS\\cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    char out[260];
    cacheDirectoryFromPrefs(c.text, c.root, out, sizeof out);
    EXPECT_STREQ(out, c.directory);
  }
  // 400 characters go into a 260-byte buffer, so 259 remain beside the terminator.
  std::string longValue = "user_pref(\"browser.cache.directory\", \"" + std::string(400, 'd') + "\");";
  char out[260];
  cacheDirectoryFromPrefs(longValue.c_str(), "C:\\NS", out, sizeof out);
  EXPECT_EQ(strlen(out), 259u);
}

// The value is judged as a number, not by its first digit: 0x1, 2.0 and - -1 count, while 12 is
// not taken for 1. Whatever is not 1 or 2, and a text without a call, reads as
// CheckOncePerSession.
TEST(PrefsFile, ReadsTheVerificationSetting) {
  struct Case {
    const char* text;
    CheckFrequency frequency;
  } cases[] = {
      {"user_pref(\"browser.cache.check_doc_frequency\", 1);", CheckEveryTime},
      {"user_pref(\"browser.cache.check_doc_frequency\", 2);", CheckNever},
      {"user_pref(\"browser.cache.check_doc_frequency\", 0);", CheckOncePerSession},
      {"user_pref(\"browser.cache.check_doc_frequency\", 7);", CheckOncePerSession},
      // A quoted value is a string, not the number the browser reads.
      {"user_pref(\"browser.cache.check_doc_frequency\", \"2\");", CheckOncePerSession},
      {"user_pref(\"browser.cache.check_doc_frequency\", r);", CheckOncePerSession},
      {"user_pref(\"browser.cache.disk_cache_size\", 7680);", CheckOncePerSession},
      {"// user_pref(\"browser.cache.check_doc_frequency\", 2);", CheckOncePerSession},
      // The browser runs the file from the top: the last call is in force.
      {"user_pref(\"browser.cache.check_doc_frequency\", 1);\nuser_pref(\"browser.cache.check_doc_frequency\", 2);",
       CheckNever},
      {"user_pref(\"browser.cache.check_doc_frequency\",\n    1);", CheckEveryTime},
      {"user_pref( /* a */ \"browser.cache.check_doc_frequency\" // b\n , 2 )", CheckNever},
      {"user_pref(\"browser.cache.check_doc_frequency\", 0x1);", CheckEveryTime},
      {"user_pref(\"browser.cache.check_doc_frequency\", 0X2);", CheckNever},
      {"user_pref(\"browser.cache.check_doc_frequency\", 2.0);", CheckNever},
      {"user_pref(\"browser.cache.check_doc_frequency\", -1);", CheckOncePerSession},
      {"user_pref(\"browser.cache.check_doc_frequency\", - -1);", CheckEveryTime},
      {"user_pref(\"browser.cache.check_doc_frequency\", 12);", CheckOncePerSession},
      // The name as another preference's value, or inside a string, is no call.
      {"user_pref(\"browser.cache.check_doc_frequency\", 1);\n"
       "user_pref(\"browser.startup.homepage\", \"browser.cache.check_doc_frequency\", 2);",
       CheckEveryTime},
      {"user_pref(\"a\", \"user_pref(\\\"browser.cache.check_doc_frequency\\\", 2)\");", CheckOncePerSession},
      {"my_user_pref(\"browser.cache.check_doc_frequency\", 2);", CheckOncePerSession},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkFrequencyFromPrefs(c.text), c.frequency) << c.text;
  }
}

// Each file of tests/data/prefs with its expected form after CheckNever was
// written ("name.never.js"); every other byte must stay as it was.
TEST(PrefsFile, RewritingFollowsTheRulesByteForByte) {
  struct Case {
    const char* name;
    CheckFrequency before;
  } cases[] = {
      {"present_crlf", CheckEveryTime},     {"present_lf", CheckEveryTime},       {"present_cr", CheckEveryTime},
      {"absent_crlf", CheckOncePerSession}, {"absent_lf", CheckOncePerSession},   {"absent_cr", CheckOncePerSession},
      {"quoted", CheckOncePerSession},      {"comment", CheckOncePerSession},     {"comment_only", CheckOncePerSession},
      {"after_nul", CheckOncePerSession},   {"multi_digit", CheckOncePerSession}, {"one_line", CheckOncePerSession},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stem names both files: "present_lf" reads present_lf.js and compares with
    // present_lf.never.js.
    std::string before = fileBytes(dataPath(std::string(c.name) + ".js"));
    std::string expected = fileBytes(dataPath(std::string(c.name) + ".never.js"));
    // The reader gets a C string and so ends at the first NUL, whereas the rewrite below gets the
    // full length with all bytes behind it.
    EXPECT_EQ(checkFrequencyFromPrefs(before.c_str()), c.before);
    std::string after = rewritten(before, CheckNever);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(checkFrequencyFromPrefs(after.c_str()), CheckNever);
    // Writing the old value back changes the digit only, in place.
    std::string restored = rewritten(after, c.before);
    // Equal sizes show that no second line was added: after the first rewrite there is a call to
    // edit, even where that rewrite had to insert it.
    EXPECT_EQ(restored.size(), after.size());
    EXPECT_EQ(checkFrequencyFromPrefs(restored.c_str()), c.before);
  }
}

// The value of the call in force is replaced whole, in place; a new line
// comes only when there is no call.
TEST(PrefsFile, RewritingReplacesTheValueOfTheLastCall) {
  // In the "1"x row the quoted token goes as a whole, and a blank keeps the 2 from running into
  // the x. With no value at all, the 2 goes straight behind the comma, ahead of the comment. In
  // the last row the name is only another preference's value, so a new line is put in front.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"user_pref(\"browser.cache.check_doc_frequency\", 1);\nuser_pref(\"browser.cache.check_doc_frequency\", 0);\n",
       "user_pref(\"browser.cache.check_doc_frequency\", 1);\nuser_pref(\"browser.cache.check_doc_frequency\", 2);\n"},
      {"user_pref(\"browser.cache.check_doc_frequency\",\n  1);\n",
       "user_pref(\"browser.cache.check_doc_frequency\",\n  2);\n"},
      {"user_pref(\"browser.cache.check_doc_frequency\", -1);", "user_pref(\"browser.cache.check_doc_frequency\", 2);"},
      {"user_pref(\"browser.cache.check_doc_frequency\", 0x1);",
       "user_pref(\"browser.cache.check_doc_frequency\", 2);"},
      {"user_pref(\"browser.cache.check_doc_frequency\", \"1\"x);",
       "user_pref(\"browser.cache.check_doc_frequency\", 2 x);"},
      {"user_pref(\"browser.cache.check_doc_frequency\",// none",
       "user_pref(\"browser.cache.check_doc_frequency\",2// none"},
      {"user_pref(\"a\", \"browser.cache.check_doc_frequency\", 1);\n",
       "user_pref(\"browser.cache.check_doc_frequency\", 2);\nuser_pref(\"a\", \"browser.cache.check_doc_frequency\", "
       "1);\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    std::string after = rewritten(c.before, CheckNever);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(checkFrequencyFromPrefs(after.c_str()), CheckNever);
  }
}

// A result beyond a 32-bit length is refused before a byte is copied.
TEST(PrefsFile, RewritingRefusesALengthThatWouldOverflow) {
  // The array holds two bytes while the claimed length is INT32_MAX - 10. The line to be inserted
  // is longer than 10 bytes, so the sum would pass INT32_MAX.
  const char text[] = "\n";
  int32_t length = -1;
  EXPECT_EQ(rewriteCheckFrequency(text, INT32_MAX - 10, CheckNever, &length), nullptr);
  // A refusal leaves the output length as the caller set it.
  EXPECT_EQ(length, -1);
}

TEST(PrefsFile, RewritingKeepsTheCacheDirectoryAndRefusesUnknown) {
  std::string before = fileBytes(dataPath("present_crlf.js"));
  EXPECT_EQ(rewritten(before, CheckUnknown), "<none>");
  // Writing the value that is already in force must give back the very same bytes.
  EXPECT_EQ(rewritten(before, CheckEveryTime), before);
  std::string after = rewritten(before, CheckOncePerSession);
  char directory[260];
  cacheDirectoryFromPrefs(after.c_str(), "C:\\NS", directory, sizeof directory);
  EXPECT_STREQ(directory, "D:\\Web\\Cache");
  // Empty text has no line ending to follow, so the new line ends in CR LF.
  EXPECT_EQ(rewritten("", CheckNever), "user_pref(\"browser.cache.check_doc_frequency\", 2);\r\n");
}

namespace {

// A file system whose N-th write fails (0: none), or whose close or move
// fails, over the real seam.
struct FailingCalls {
  // The functions below are static, so the state they share has to be static as well. It outlives
  // a case, which is why the test sets all three again for each row.
  static int writesLeft;
  static bool failClose;
  static bool failMove;
  static int32_t write(platform::File* file, const void* buffer, int32_t count) {
    // Counts down to the failing write: with 3, two writes pass and the third fails. The test for
    // more than zero comes first, so 0 never fails, and once the count has run out later writes
    // succeed again.
    if (writesLeft > 0 && --writesLeft == 0) {
      // Half of the block reaches the disk before the failure.
      platform::writeFile(file, buffer, count / 2);
      return count / 2;
    }
    return platform::writeFile(file, buffer, count);
  }
  static bool close(platform::File* file) {
    // The real close runs even if a failure is to be reported. Otherwise the handle would stay
    // open, and on Windows an open file can block its own deletion.
    bool closed = platform::closeFile(file);
    return failClose ? false : closed;
  }
  static bool move(const char* from, const char* to) {
    // On failure the real move is left out, so the new file still lies under its temporary name
    // and the caller has to remove it.
    return failMove ? false : platform::moveFileReplacing(from, to);
  }
  // The entries go by position: create, write, close, move, delete. Only the middle three can be
  // made to fail.
  static FileWriteCalls calls() { return {platform::createForWriting, write, close, move, platform::deleteFile}; }
};
int FailingCalls::writesLeft = 0;
bool FailingCalls::failClose = false;
bool FailingCalls::failMove = false;

}  // namespace

TEST(PrefsFile, ReplacementLeavesTheOldFileOrTheWholeNewOne) {
  std::string old = fileBytes(dataPath("present_lf.js"));
  // Large enough for several write blocks.
  std::string newBytes;
  while (newBytes.size() < 20000) newBytes += "user_pref(\"x.padding\", \"0123456789abcdef\");\r\n";
  // A NUL with more text behind it shows that the length, not a terminator, decides how much is
  // written.
  newBytes.push_back('\0');
  newBytes += "after the NUL";
  struct Case {
    const char* name;
    // Counted from 1. The value 3 needs contents that take at least three writes, or the failure
    // would never come and the row would wrongly succeed.
    int failingWrite;
    bool failClose;
    bool failMove;
    bool replaced;
  } cases[] = {
      {"ok", 0, false, false, true},           {"first_write", 1, false, false, false},
      {"third_write", 3, false, false, false}, {"close", 0, true, false, false},
      {"move", 0, false, true, false},
  };
  std::string folder = makeScratchFolder();
  std::string path = joinPath(folder, "prefs.js");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the old bytes back for every row, since the "ok" row has replaced them.
    ASSERT_TRUE(writeTestFile(path, old));
    FailingCalls::writesLeft = c.failingWrite;
    FailingCalls::failClose = c.failClose;
    FailingCalls::failMove = c.failMove;
    FileWriteCalls calls = FailingCalls::calls();
    EXPECT_EQ(replaceFileContents(path.c_str(), newBytes.data(), static_cast<int32_t>(newBytes.size()), calls),
              c.replaced);
    // No third state is allowed: a mixture or a half-written file fails here, whichever step
    // broke.
    EXPECT_EQ(fileBytes(path), c.replaced ? newBytes : old);
    // The temporary file must be gone either way, moved onto the target on success and deleted on
    // failure.
    EXPECT_FALSE(isFile(joinPath(folder, "zvs.tmp").c_str()));
  }
}

#ifndef _WIN32
// prefs.js is often readable by its owner alone: the new file keeps that.
TEST(PrefsFile, ReplacementKeepsTheFilesMode) {
  std::string path = joinPath(makeScratchFolder(), "prefs.js");
  for (mode_t mode : {0600, 0640, 0604}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(writeTestFile(path, "user_pref(\"a\", 1);\n"));
    // chmod sets the mode exactly, whereas a mode given at creation would be reduced by the
    // process's umask.
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(replaceFileContents(path.c_str(), "new", 3));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(fileBytes(path), "new");
  }
}
#endif
