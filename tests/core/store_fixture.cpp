/*
 * Reads a cache index into a plain list in file order, and lets a test point a store at a
 * directory of its choice. The store reaches its directory through a pointer to source_, which is
 * refilled in place when the test changes the directory. The two listing functions flatten the
 * tree domain by domain.
 */
#include "store_fixture.h"

#include "cache/cache_index.h"

namespace {

bool collectEntry(const IndexRecord& record, char* url, void* user) {
  std::string text(url);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  static_cast<std::vector<IndexEntry>*>(user)->push_back(
      {text, record.localFileName, record.lastAccessed, record.contentType});
  return true;
}

}  // namespace

std::vector<IndexEntry> readEntriesInFileOrder(const std::string& directory) {
  std::vector<IndexEntry> entries;
  readCacheIndex(directory.c_str(), collectEntry, &entries);
  return entries;
}

TestStore::TestStore(const std::string& iniFile, const std::string& directory)
    : store(iniFile.c_str()), directory_(directory), source_(directory_.c_str()) {
  store.directorySource = &source_;
}

void TestStore::setDirectory(const std::string& directory) {
  directory_ = directory;
  // Must follow the assignment of directory_, whose old text may be gone by now. The object keeps
  // its address, so the pointer held by the store stays good.
  source_ = FixedCacheDirectory(directory_.c_str());
}

std::vector<std::string> documentUrls(const RootFolder& root) {
  std::vector<std::string> urls;
  for (int32_t i = 0; i < root.count(); ++i) {
    for (int32_t j = 0; j < root.domain(i)->count(); ++j) urls.push_back(root.domain(i)->document(j)->name());
  }
  return urls;
}

std::vector<std::string> domainNames(const RootFolder& root) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < root.count(); ++i) names.push_back(root.domain(i)->name());
  return names;
}
