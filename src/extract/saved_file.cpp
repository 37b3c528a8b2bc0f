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
  if (!begin(temporaryPath, nameTaken)) return false;
  underOwnName_ = false;
  return true;
}

bool SavedFile::create(const char* path, bool* nameTaken) {
  if (!begin(path, nameTaken)) return false;
  underOwnName_ = true;
  return true;
}

// The identity is taken at once, while the descriptor surely holds the file
// made: it tells later whether a name still holds that file.
bool SavedFile::begin(const char* path, bool* nameTaken) {
  discard();
  failed_ = false;
  used_ = 0;
  if (nameTaken) *nameTaken = false;
  if (static_cast<size_t>(copyBounded(writtenPath_, path, sizeof writtenPath_)) != strlen(path)) {
    failed_ = true;
    return false;
  }
  file_ = platform::createNewFile(writtenPath_, nameTaken);
  if (file_ && !platform::identifyFile(file_, &identity_)) {
    platform::closeFile(file_);
    file_ = nullptr;
    platform::deleteFileExactly(writtenPath_);
  }
  if (!file_) {
    failed_ = true;
    writtenPath_[0] = 0;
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

// The block is had at the first write: a file copied inside the system
// needs none.
void SavedFile::write(const char* bytes, size_t count) {
  if (!file_ || failed_ || !count) return;
  if (!block_ && !(block_ = new (std::nothrow) char[kBlockSize])) {
    failed_ = true;
    return;
  }
  while (count) {
    if (used_ == kBlockSize && !flush()) return;
    size_t take = kBlockSize - used_ < count ? kBlockSize - used_ : count;
    memcpy(block_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    count -= take;
  }
}

int64_t SavedFile::copyFrom(platform::File* in, int64_t count) {
  if (!file_ || failed_ || !flush()) return -1;
  int64_t copied = platform::copyInSystem(in, file_, count);
  if (copied == -1) failed_ = true;
  return copied;
}

bool SavedFile::close() {
  if (!file_) return false;
  flush();
  if (!platform::closeFile(file_)) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

// The temporary name is looked at before a move that replaces, and the new
// name after it: a link or file put in the temporary file's place between
// the two looks went along with the move, and is taken away again. A move
// that replaces nothing looks for itself.
bool SavedFile::commit(const char* path, bool replace) {
  if (!writtenPath_[0] || underOwnName_) return false;
  bool written = close();
  if (written && !replace) {
    written = platform::moveFileWithoutReplacingExactly(writtenPath_, path, identity_);
  } else if (written) {
    written = platform::pathNamesFile(writtenPath_, identity_) &&
              platform::moveFileReplacingExactly(writtenPath_, path);
    if (written && !platform::pathNamesFile(path, identity_)) {
      platform::deleteFileExactly(path);
      written = false;
    }
  }
  if (!written) {
    removeWritten();
    failed_ = true;
  }
  writtenPath_[0] = 0;
  return written;
}

// The file was made new under its own name and nothing moves: there is no
// step for another program to slip a link into. One that replaces the
// file meanwhile is that program's doing, as one put there after the job.
bool SavedFile::finish() {
  if (!writtenPath_[0] || !underOwnName_) return false;
  bool written = close();
  if (!written) {
    removeWritten();
    failed_ = true;
  }
  writtenPath_[0] = 0;
  return written;
}

// Only the file this one made goes: the name may hold something else now.
void SavedFile::removeWritten() {
  if (writtenPath_[0] && platform::pathNamesFile(writtenPath_, identity_)) {
    platform::deleteFileExactly(writtenPath_);
  }
}

void SavedFile::discard() {
  if (file_) {
    platform::closeFile(file_);
    file_ = nullptr;
  }
  removeWritten();
  writtenPath_[0] = 0;
  used_ = 0;
}
