#include "cli/disk_names.h"

#include <stdio.h>
#include <string.h>

#include "cache/index_pages.h"
#include "cli/output_encoding.h"

DiskNames::~DiskNames() {
  finishReading();
  delete names_;
}

namespace {

uint32_t readOnThread(void* user) {
  DiskNames* names = static_cast<DiskNames*>(user);
  names->read(nullptr);
  return 0;
}

}  // namespace

void DiskNames::startReading(const char* directory) {
  directory_ = directory;
  reader_ = platform::startThread(readOnThread, this);
  if (!reader_) read(directory);
}

void DiskNames::finishReading() {
  if (!reader_) return;
  platform::waitForThread(reader_);
  platform::closeThread(reader_);
  reader_ = nullptr;
}

// A null directory: the one startReading was given.
bool DiskNames::read(const char* directory) {
  if (directory) directory_ = directory;
  directory = directory_;
  index_pages::OpenedIndex index;
  if (index_pages::openIndex(directory, IndexNames::WindowsOrUnix, &index) != kSuccess) return false;
  MessageCode failure = kSuccess;
  names_ = index_pages::listCacheFiles(directory, index, &failure);
  platform::closeFile(index.file);
  return names_ != nullptr;
}

const char* DiskNames::onDisk(const char* indexName) { return names_ ? names_->spelling(indexName) : nullptr; }

bool DiskNames::pathOf(const char* indexName, char* path, size_t capacity) {
  const char* name = onDisk(indexName);
  if (!name || !capacity) return false;
  size_t length = strlen(directory_);
  bool separated = length && (directory_[length - 1] == '/' || directory_[length - 1] == '\\');
  const char separator = nativeSeparator();
  const char between[2] = {separated ? '\0' : separator, '\0'};
  int written = snprintf(path, capacity, "%s%s%s", directory_, between, name);
  if (written < 0 || static_cast<size_t>(written) >= capacity) return false;
  for (char* c = path + length; *c; ++c) {
    if (*c == '/' || *c == '\\') *c = separator;
  }
  return true;
}
