#include "cli/disk_names.h"

#include <stdio.h>
#include <string.h>

#include "cache/index_pages.h"
#include "cli/output_encoding.h"

DiskNames::~DiskNames() { delete names_; }

bool DiskNames::read(const char* directory) {
  directory_ = directory;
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
