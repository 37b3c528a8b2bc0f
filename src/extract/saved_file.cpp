/*
 * Collects written bytes in a block, sends full blocks to a temporary file and moves that file to
 * its final name on commit. The first failure sticks in failed_ until the next open, so callers
 * may check once at the end.
 */
#include "extract/saved_file.h"

#include <string.h>

#include <new>

#include "format/string_helpers.h"
#include "platform/platform.h"

SavedFile::~SavedFile() {
  discard();
  delete[] block_;
}

bool SavedFile::open(const char* temporaryPath) {
  discard();
  failed_ = false;
  used_ = 0;
  if (!block_) block_ = new (std::nothrow) char[kBlockSize];
  // A path cut to fit the buffer would name another file, so a copy shorter than the original
  // counts as failure.
  if (!block_ ||
      static_cast<size_t>(copyBounded(temporaryPath_, temporaryPath, sizeof temporaryPath_)) != strlen(temporaryPath)) {
    failed_ = true;
    return false;
  }
  file_ = platform::createForWritingExactly(temporaryPath_);
  if (!file_) failed_ = true;
  return file_ != nullptr;
}

bool SavedFile::flush() {
  if (used_ && !failed_ &&
      platform::writeFile(file_, block_, static_cast<int32_t>(used_)) != static_cast<int32_t>(used_)) {
    failed_ = true;
  }
  used_ = 0;
  return !failed_;
}

void SavedFile::write(const char* bytes, size_t count) {
  if (!file_ || failed_) return;
  while (count) {
    // A full block is flushed only when more bytes follow: 100000 bytes into an empty block copy
    // 65536, flush, then leave 34464 waiting.
    if (used_ == kBlockSize && !flush()) return;
    size_t take = kBlockSize - used_ < count ? kBlockSize - used_ : count;
    memcpy(block_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    count -= take;
  }
}

bool SavedFile::close() {
  if (!file_) return false;
  flush();
  if (!platform::closeFile(file_)) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

bool SavedFile::commit(const char* path) {
  bool written = close() && platform::moveFileReplacingExactly(temporaryPath_, path);
  if (!written) {
    platform::deleteFile(temporaryPath_);
    failed_ = true;
  }
  // An empty path tells discard, and so the destructor, that there is nothing left to delete.
  temporaryPath_[0] = 0;
  return written;
}

void SavedFile::discard() {
  if (file_) {
    platform::closeFile(file_);
    file_ = nullptr;
  }
  if (temporaryPath_[0]) platform::deleteFile(temporaryPath_);
  temporaryPath_[0] = 0;
  used_ = 0;
}
