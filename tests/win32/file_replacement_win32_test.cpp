// File replacement where MoveFileExA is not implemented, as on Windows 95,
// 98 and ME: the system's calls go through the replacement seam, MoveFileExA
// fails as it does there, and a stop of the program between two steps is
// played by letting no call after it happen.
#include "platform/win32/file_replacement_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/test_paths.h"
#include "platform/platform.h"
#include "profile/file_replacement.h"

namespace {

// Calls that change the disk and may still run; -1 for no limit.
int stepsLeft = -1;
int stepsTaken = 0;
std::string failingSource;

bool mayStep() {
  if (stepsLeft == 0) return false;
  if (stepsLeft > 0) --stepsLeft;
  ++stepsTaken;
  return true;
}

BOOL WINAPI moveFileExAsOn98(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

BOOL WINAPI moveFileExDenied(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

BOOL WINAPI moveFileCounted(LPCSTR from, LPCSTR to) {
  if (!mayStep()) return FALSE;
  if (!failingSource.empty() && failingSource == from) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return MoveFileA(from, to);
}

BOOL WINAPI deleteFileCounted(LPCSTR path) { return mayStep() && DeleteFileA(path); }

class Windows98Replacement : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = makeScratchFolder();
    target_ = joinPath(folder_, "prefs.js");
    newFile_ = joinPath(folder_, "zvs.tmp");
    backup_ = target_ + ".zvs-old";
    runAgain(-1);
  }
  void TearDown() override { platform::replacementCalls() = platform::systemReplacementCalls(); }

  // The program (again) on Windows 98, stopped after `steps` changes.
  void runAgain(int steps) {
    stepsLeft = steps;
    stepsTaken = 0;
    failingSource.clear();
    platform::replacementCalls() = {moveFileExAsOn98, moveFileCounted, deleteFileCounted, GetFileAttributesA};
  }

  bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  // The file as the program reads it.
  std::string readAsTheProgram(const std::string& path) {
    platform::File* file = platform::openForReading(path.c_str());
    if (!file) return "(missing)";
    std::string text;
    char buffer[256];
    for (int32_t got; (got = platform::readFile(file, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    platform::closeFile(file);
    return text;
  }

  std::string folder_, target_, newFile_, backup_;
};

TEST_F(Windows98Replacement, PrefsAreWrittenOverTheOldFileWhole) {
  ASSERT_TRUE(writeTestFile(target_, "user_pref(\"old\", 1);\n"));
  EXPECT_TRUE(replaceFileContents(target_.c_str(), "user_pref(\"new\", 2);\n", 21));
  EXPECT_EQ(readTestFile(target_), "user_pref(\"new\", 2);\n");
  EXPECT_FALSE(exists(backup_));
  EXPECT_FALSE(exists(newFile_));
}

TEST_F(Windows98Replacement, AFileTakesAFreeNameAtOnce) {
  ASSERT_TRUE(writeTestFile(newFile_, "new"));
  EXPECT_TRUE(platform::moveFileReplacingExactly(newFile_.c_str(), target_.c_str()));
  EXPECT_EQ(readTestFile(target_), "new");
  EXPECT_EQ(stepsTaken, 1);
}

TEST_F(Windows98Replacement, AnOldCopyLeftAsideBeforeIsReplacedToo) {
  ASSERT_TRUE(writeTestFile(target_, "old"));
  ASSERT_TRUE(writeTestFile(backup_, "older, left by a stop after the second step"));
  ASSERT_TRUE(writeTestFile(newFile_, "new"));
  EXPECT_TRUE(platform::moveFileReplacing(newFile_.c_str(), target_.c_str()));
  EXPECT_EQ(readTestFile(target_), "new");
  EXPECT_FALSE(exists(backup_));
}

TEST_F(Windows98Replacement, AFailedRenameOfTheNewFilePutsTheOldOneBack) {
  ASSERT_TRUE(writeTestFile(target_, "old"));
  ASSERT_TRUE(writeTestFile(newFile_, "new"));
  failingSource = newFile_;
  EXPECT_FALSE(platform::moveFileReplacing(newFile_.c_str(), target_.c_str()));
  EXPECT_EQ(readTestFile(target_), "old");
  EXPECT_FALSE(exists(backup_));
}

TEST_F(Windows98Replacement, OtherFailuresOfMoveFileExAreNotWorkedAround) {
  ASSERT_TRUE(writeTestFile(target_, "old"));
  ASSERT_TRUE(writeTestFile(newFile_, "new"));
  platform::replacementCalls().moveFileEx = moveFileExDenied;
  EXPECT_FALSE(platform::moveFileReplacing(newFile_.c_str(), target_.c_str()));
  EXPECT_EQ(readTestFile(target_), "old");
  EXPECT_EQ(stepsTaken, 0);
}

// Stopped after each step of the replacement in turn: the file reads as the
// old one or the whole new one, and the next replacement succeeds and leaves
// no copy aside.
TEST_F(Windows98Replacement, AStopBetweenTwoStepsLeavesTheOldOrTheNewFile) {
  for (int steps = 0; steps <= 3; ++steps) {
    SCOPED_TRACE("stopped after " + std::to_string(steps) + " steps");
    DeleteFileA(target_.c_str());
    DeleteFileA(backup_.c_str());
    ASSERT_TRUE(writeTestFile(target_, "the old file"));
    ASSERT_TRUE(writeTestFile(newFile_, "the whole new file"));
    runAgain(steps);
    platform::moveFileReplacing(newFile_.c_str(), target_.c_str());

    runAgain(-1);
    std::string read = readAsTheProgram(target_);
    EXPECT_TRUE(read == "the old file" || read == "the whole new file") << read;
    EXPECT_EQ(read, steps >= 2 ? "the whole new file" : "the old file");

    ASSERT_TRUE(writeTestFile(joinPath(folder_, "next.tmp"), "the next file"));
    EXPECT_TRUE(platform::moveFileReplacing(joinPath(folder_, "next.tmp").c_str(), target_.c_str()));
    EXPECT_EQ(readTestFile(target_), "the next file");
    EXPECT_FALSE(exists(backup_));
  }
}

// The next replacement also finds the old file aside when nothing read the
// file in between.
TEST_F(Windows98Replacement, TheNextReplacementFinishesAStoppedOne) {
  ASSERT_TRUE(writeTestFile(target_, "old"));
  ASSERT_TRUE(writeTestFile(newFile_, "new"));
  runAgain(1);
  platform::moveFileReplacing(newFile_.c_str(), target_.c_str());
  ASSERT_FALSE(exists(target_));
  ASSERT_EQ(readTestFile(backup_), "old");

  runAgain(-1);
  EXPECT_TRUE(replaceFileContents(target_.c_str(), "newer", 5));
  EXPECT_EQ(readTestFile(target_), "newer");
  EXPECT_FALSE(exists(backup_));
}

TEST_F(Windows98Replacement, CacheFilesAreReadAsTheyLie) {
  ASSERT_TRUE(writeTestFile(backup_, "a file the cache folder holds"));
  EXPECT_EQ(platform::openCacheFile(target_.c_str()), nullptr);
  EXPECT_FALSE(exists(target_));
}

}  // namespace
