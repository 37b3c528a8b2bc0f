#pragma once
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

// A file of a Save As job while it is written, in blocks, in one of two
// ways. Under a temporary name (open, then commit): only a complete file
// takes its own name, in one step, so that a page cut short or a file that
// replaces another never shows under that name half written. Or under its
// own name, made new (create, then finish): one step fewer for a file that
// replaces nothing. Whatever fails leaves the folder as it was.
//
// The folder is outside input, and others may write to it meanwhile: the
// file is always a new one (never a file, or a link to one, that was
// there), only the file written takes the name, never something put in
// its place, and only that file is ever removed.
class SavedFile {
 public:
  SavedFile() = default;
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

  // Creates the temporary file, new; false when it cannot be made, with
  // *nameTaken (when given) telling whether an entry has that name.
  bool open(const char* temporaryPath, bool* nameTaken = nullptr);
  // Creates the file under its own name, new, as open does.
  bool create(const char* path, bool* nameTaken = nullptr);
  // Buffered; a failure is remembered and later writes do nothing.
  void write(const char* bytes, size_t count);
  // Up to `count` bytes of `in`, from its position on, copied inside the
  // system (platform::copyInSystem) behind what was written: the bytes
  // copied, 0 at the end of `in`, -1 on a failure (remembered as a failed
  // write's), or platform::kNoCopyInSystem: then the caller writes them.
  int64_t copyFrom(platform::File* in, int64_t count);
  bool failed() const { return failed_; }
  // Flushes and closes the file and gives it its name, replacing what has
  // that name only when `replace` is set. False, with the temporary file
  // removed, when anything failed, the name is taken and not to be
  // replaced, or the temporary name no longer named the file written.
  bool commit(const char* path, bool replace);
  // For a file made by create: flushes and closes it. False, with the file
  // removed, when anything failed.
  bool finish();
  // Closes and removes the file, temporary or made by create.
  void discard();

 private:
  bool begin(const char* path, bool* nameTaken);
  bool flush();
  bool close();
  void removeWritten();

  platform::File* file_ = nullptr;
  platform::FileIdentity identity_ = {};
  // Where the file is written: the temporary name, or its own for create.
  char writtenPath_[520] = {};
  bool underOwnName_ = false;
  bool failed_ = false;
  static constexpr size_t kBlockSize = 64 * 1024;
  char* block_ = nullptr;
  size_t used_ = 0;
};
