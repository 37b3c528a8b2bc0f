#pragma once
// Loading fixture caches into a store, and reading a cache's entries in
// file order to derive what the store must keep.
#include <string>
#include <vector>

#include "cache/cache_loader.h"
#include "cache/document_store.h"

struct IndexEntry {
  std::string url;  // backslashes turned into slashes, as the store keeps it
  std::string file;
  uint32_t lastAccessed;
  std::string type;
};
// Every entry the reader hands on, in file order.
std::vector<IndexEntry> readEntriesInFileOrder(const std::string& directory);

// A store whose hidden lists live in the test's own INI file, loading the
// given directory.
class TestStore {
 public:
  TestStore(const std::string& iniFile, const std::string& directory);
  void setDirectory(const std::string& directory);
  DocumentStore store;

 private:
  std::string directory_;
  FixedCacheDirectory source_;
};

std::vector<std::string> documentUrls(const RootFolder& root);
std::vector<std::string> domainNames(const RootFolder& root);
