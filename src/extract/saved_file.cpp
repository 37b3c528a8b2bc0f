#include "extract/saved_file.h"

#include <string.h>

#include <new>

#include "format/string_helpers.h"
#include "platform/platform.h"

SavedFile::~SavedFile() {
  discard();
  delete[] block_;
}

bool SavedFile::open(const char* temporaryPath, bool* nameTaken) {
  discard();
  failed_ = false;
  used_ = 0;
  if (nameTaken) *nameTaken = false;
  if (!block_) block_ = new (std::nothrow) char[kBlockSize];
  if (!block_ ||
      static_cast<size_t>(copyBounded(temporaryPath_, temporaryPath, sizeof temporaryPath_)) != strlen(temporaryPath)) {
    failed_ = true;
    return false;
  }
  file_ = platform::createNewFile(temporaryPath_, nameTaken);
  if (file_ && !platform::identifyFile(file_, &identity_)) {
    platform::closeFile(file_);
    file_ = nullptr;
    platform::deleteFileExactly(temporaryPath_);
  }
  if (!file_) {
    failed_ = true;
    temporaryPath_[0] = 0;
  }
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

// The temporary name is looked at before the move, and the new name after
// it: a link or file put in the temporary file's place between the two
// looks went along with the move, and is taken away again.
bool SavedFile::commit(const char* path, bool replace) {
  if (!temporaryPath_[0]) return false;
  bool written = close() && platform::pathNamesFile(temporaryPath_, identity_);
  if (written) {
    written = replace ? platform::moveFileReplacingExactly(temporaryPath_, path)
                      : platform::moveFileWithoutReplacingExactly(temporaryPath_, path);
    if (written && !platform::pathNamesFile(path, identity_)) {
      platform::deleteFileExactly(path);
      written = false;
    }
  }
  if (!written) {
    removeTemporary();
    failed_ = true;
  }
  temporaryPath_[0] = 0;
  return written;
}

// Only the file this one made goes: the name may hold something else now.
void SavedFile::removeTemporary() {
  if (temporaryPath_[0] && platform::pathNamesFile(temporaryPath_, identity_)) {
    platform::deleteFileExactly(temporaryPath_);
  }
}

void SavedFile::discard() {
  if (file_) {
    platform::closeFile(file_);
    file_ = nullptr;
  }
  removeTemporary();
  temporaryPath_[0] = 0;
  used_ = 0;
}
