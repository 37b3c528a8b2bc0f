#pragma once
#include <stddef.h>
#include <stdint.h>

namespace platform {
struct File;
}

// A file of a Save As job while it is written: the bytes go to a temporary
// file in the target folder, in blocks, and only a complete file takes its
// own name, replacing in one step what had that name. Whatever ends
// otherwise leaves the folder as it was.
class SavedFile {
 public:
  SavedFile() = default;
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

  // Creates (or truncates) the temporary file; false when it cannot be made.
  bool open(const char* temporaryPath);
  // Buffered; a failure is remembered and later writes do nothing.
  void write(const char* bytes, size_t count);
  bool failed() const { return failed_; }
  // Flushes and closes the file and gives it its name. False, with the
  // temporary file removed, when anything failed.
  bool commit(const char* path);
  // Closes and removes the temporary file.
  void discard();

 private:
  bool flush();
  bool close();

  platform::File* file_ = nullptr;
  char temporaryPath_[520] = {};
  bool failed_ = false;
  static constexpr size_t kBlockSize = 64 * 1024;
  char* block_ = nullptr;
  size_t used_ = 0;
};
