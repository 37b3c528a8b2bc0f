#pragma once
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

// A file of a Save As job while it is written: the bytes go to a temporary
// file in the target folder, in blocks, and only a complete file takes its
// own name, in one step. Whatever ends otherwise leaves the folder as it
// was.
//
// The folder is outside input, and others may write to it meanwhile: the
// temporary file is always a new one (never a file, or a link to one, that
// was there), and only the file written takes the name, never something
// put in its place.
class SavedFile {
 public:
  SavedFile() = default;
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

  // Creates the temporary file, new; false when it cannot be made, with
  // *nameTaken (when given) telling whether an entry has that name.
  bool open(const char* temporaryPath, bool* nameTaken = nullptr);
  // Buffered; a failure is remembered and later writes do nothing.
  void write(const char* bytes, size_t count);
  bool failed() const { return failed_; }
  // Flushes and closes the file and gives it its name, replacing what has
  // that name only when `replace` is set. False, with the temporary file
  // removed, when anything failed, the name is taken and not to be
  // replaced, or the temporary name no longer named the file written.
  bool commit(const char* path, bool replace);
  // Closes and removes the temporary file.
  void discard();

 private:
  bool flush();
  bool close();
  void removeTemporary();

  platform::File* file_ = nullptr;
  platform::FileIdentity identity_ = {};
  char temporaryPath_[520] = {};
  bool failed_ = false;
  static constexpr size_t kBlockSize = 64 * 1024;
  char* block_ = nullptr;
  size_t used_ = 0;
};
