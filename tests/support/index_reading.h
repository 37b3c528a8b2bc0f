#pragma once
// What the index tests share: the entries readCacheIndex hands on, copied
// out of the consumer call, and paths of the fixtures and scratch folders.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <deque>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "cache/cache_index.h"
#include "test_paths.h"

namespace index_testing {

struct HandedEntry {
  std::string url;
  std::string file;
  std::string type;
  int32_t size;
  uint32_t modified;
  uint32_t accessed;
  uint32_t expires;

  bool operator<(const HandedEntry& other) const {
    return std::tie(url, file, type, size, modified, accessed, expires) <
           std::tie(other.url, other.file, other.type, other.size, other.modified, other.accessed, other.expires);
  }
  bool operator==(const HandedEntry& other) const { return !(*this < other) && !(other < *this); }
};

struct Reading {
  MessageCode code = 0;
  std::vector<HandedEntry> entries;
  int32_t stopAfter = -1;  // answer false on this call (counted from 1)
};

inline bool collectEntry(const IndexRecord& record, char* url, void* user) {
  Reading* reading = static_cast<Reading*>(user);
  reading->entries.push_back(HandedEntry{url, record.localFileName, record.contentType, record.contentLength,
                                         record.lastModified, record.lastAccessed, record.expires});
  return reading->stopAfter < 0 || static_cast<int32_t>(reading->entries.size()) < reading->stopAfter;
}

// The staged reading of the same index, handing on what the entries made
// before their files were looked up became, as collectEntry does.
struct StagedReading {
  Reading reading;
  std::deque<HandedEntry> made;

  static bool make(const IndexRecord& record, char* url, void* user, const char** fileName) {
    StagedReading* staged = static_cast<StagedReading*>(user);
    staged->made.push_back(HandedEntry{url, record.localFileName, record.contentType, record.contentLength,
                                       record.lastModified, record.lastAccessed, record.expires});
    *fileName = staged->made.back().file.c_str();
    return true;
  }

  static bool keep(int32_t number, const char* listedName, void* user) {
    StagedReading* staged = static_cast<StagedReading*>(user);
    if (!listedName) return true;
    Reading& reading = staged->reading;
    reading.entries.push_back(staged->made[static_cast<size_t>(number)]);
    return reading.stopAfter < 0 || static_cast<int32_t>(reading.entries.size()) < reading.stopAfter;
  }
};

// Reads the index pair by pair, and checks that the staged reading, which
// lists the directory on a thread of its own meanwhile, hands on the same.
inline Reading readIndex(const std::string& directory, int32_t stopAfter = -1,
                         IndexNames names = IndexNames::WindowsOnly) {
  Reading reading;
  reading.stopAfter = stopAfter;
  reading.code = readCacheIndex(directory.c_str(), collectEntry, &reading, names);
  StagedReading staged;
  staged.reading.stopAfter = stopAfter;
  staged.reading.code = readCacheIndexStaged(
      directory.c_str(), StagedIndexConsumer{StagedReading::make, StagedReading::keep}, &staged, names);
  EXPECT_EQ(staged.reading.code, reading.code) << directory;
  EXPECT_TRUE(staged.reading.entries == reading.entries) << directory;
  return reading;
}

inline std::vector<std::string> urlsOf(const Reading& reading) {
  std::vector<std::string> urls;
  for (const HandedEntry& e : reading.entries) urls.push_back(e.url);
  return urls;
}

inline std::string fixture(const char* name) { return fixturePath(name); }

// A fresh, empty folder `name` inside the running test's own scratch folder
// (ctest runs the tests in parallel).
inline std::string scratchFolder(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string root = joinPath(scratchRoot(), std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::path path = std::filesystem::path(joinPath(root, name));
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  std::filesystem::create_directories(path);
  return path.string();
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  fclose(f);
  return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

}  // namespace index_testing
