// The index is shared with the browser, which keeps FAT.DB open for writing
// while it runs: the reader must open it with sharing that lets the writer
// go on, and must never ask for write access itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "support/index_reading.h"

using namespace index_testing;

namespace {

std::string copyOfFixture(const char* name) {
  std::string folder = scratchFolder("cache");
  for (const auto& entry : std::filesystem::directory_iterator(fixture(name))) {
    std::filesystem::path copy = std::filesystem::path(folder) / entry.path().filename();
    if (entry.is_directory()) {
      std::filesystem::create_directories(copy);
    } else {
      std::filesystem::copy_file(entry.path(), copy);
    }
  }
  return folder;
}

FILETIME lastWrite(const std::string& path) {
  FILETIME written{};
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
  }
  return written;
}

class CacheIndexSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = copyOfFixture("basic");
    index_ = folder_ + "\\FAT.DB";
    expected_ = readIndex(folder_);
    ASSERT_EQ(expected_.code, 0);
    ASSERT_EQ(expected_.entries.size(), 14u);
    bytes_ = readBytes(index_);
    written_ = lastWrite(index_);
  }

  // The index as it was, and never written to by the reader.
  void expectUntouched() {
    EXPECT_EQ(readBytes(index_), bytes_);
    FILETIME now = lastWrite(index_);
    EXPECT_EQ(CompareFileTime(&now, &written_), 0);
  }

  std::string folder_;
  std::string index_;
  Reading expected_;
  std::vector<uint8_t> bytes_;
  FILETIME written_;
};

}  // namespace

TEST_F(CacheIndexSharing, ReadsWhileAnotherHandleHoldsTheIndexOpenForWriting) {
  HANDLE browser = CreateFileA(index_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(browser, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(isValidCacheDirectory(folder_.c_str()));
  Reading reading = readIndex(folder_);
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(reading.entries, expected_.entries);
  // The writer is not locked out by the reading either.
  EXPECT_NE(SetFilePointer(browser, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  CloseHandle(browser);
  expectUntouched();
}

TEST_F(CacheIndexSharing, NeverAsksForWriteAccess) {
  // With this handle open, any opening of the file for writing fails with a
  // sharing violation; reading must not need one.
  HANDLE guard = CreateFileA(index_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(guard, INVALID_HANDLE_VALUE);
  HANDLE writer = CreateFileA(index_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_TRUE(isValidCacheDirectory(folder_.c_str()));
  Reading reading = readIndex(folder_);
  EXPECT_EQ(reading.code, 0);
  EXPECT_EQ(reading.entries, expected_.entries);
  CloseHandle(guard);
  expectUntouched();
}
