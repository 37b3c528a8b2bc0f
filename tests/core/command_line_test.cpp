/*
 * Feeds tables of inputs to two helpers that copy a folder path into a caller's buffer, one from a
 * command line and one from a file path. A null expected value means the helper must return false
 * and leave an empty string. Each buffer starts as "x", so a refusal that forgets to clear it
 * fails the test.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandLine, TheCacheDirectoryArgument) {
  const struct {
    const char* line;
    const char* directory;  // null: no argument
  } cases[] = {
      {"", nullptr},
      {"   \t ", nullptr},
      {nullptr, nullptr},
      {"C:\\Cache", "C:\\Cache"},
      {"  C:\\Cache  ", "C:\\Cache"},
      // Unquoted, the whole line is the folder, spaces and all.
      {"C:\\My Cache\\Old Disk", "C:\\My Cache\\Old Disk"},
      // The shell quotes a dropped folder with spaces; of several dropped
      // items the first counts.
      {"\"C:\\My Cache\"", "C:\\My Cache"},
      {"\"C:\\My Cache\" \"D:\\Other\"", "C:\\My Cache"},
      {"\"C:\\Unclosed quote", "C:\\Unclosed quote"},
      {"\"\"", nullptr},
      {"C:\\Cache\\", "C:\\Cache"},
      {"\"D:\\\"", "D:\\"},
      {"D:\\", "D:\\"},
      {"cache", "cache"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "(null)");
    char out[260] = "x";
    EXPECT_EQ(cacheDirectoryArgument(c.line, out, sizeof out), c.directory != nullptr);
    EXPECT_EQ(std::string(out), c.directory ? c.directory : "");
  }
}

TEST(CommandLine, AnArgumentLongerThanAPathIsRefusedWhole) {
  // 300 characters cannot fit in 260 bytes. The output must be empty and not the first 259
  // characters, which would name another folder.
  std::string line(300, 'a');
  char out[260] = "x";
  EXPECT_FALSE(cacheDirectoryArgument(line.c_str(), out, sizeof out));
  EXPECT_STREQ(out, "");
  // 259 characters and the terminator fill the buffer exactly.
  line.resize(259);
  EXPECT_TRUE(cacheDirectoryArgument(line.c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), line);
}

TEST(CommandLine, TheFolderOfAFile) {
  // A root keeps its backslash: on Windows "C:" alone means the drive's current directory, not
  // "C:\".
  const struct {
    const char* path;
    const char* folder;  // null: none
  } cases[] = {
      {"C:\\NS\\Cache\\FAT.DB", "C:\\NS\\Cache"},         {"C:\\FAT.DB", "C:\\"}, {"\\FAT.DB", "\\"},
      {"\\\\server\\share\\FAT.DB", "\\\\server\\share"}, {"FAT.DB", nullptr},    {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    char out[260] = "x";
    EXPECT_EQ(folderOfFilePath(c.path, out, sizeof out), c.folder != nullptr);
    EXPECT_EQ(std::string(out), c.folder ? c.folder : "");
  }
}

}  // namespace
