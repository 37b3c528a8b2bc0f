#pragma once
#include <stddef.h>

class FolderNames;
namespace platform {
struct Thread;
}

// The cache files of a directory as the file system spells them: a cache
// copied with lower-cased names is read without regard to case, and what
// the tool prints of a file is the name that finds it (`cut -f2 | xargs
// ls`), not the index's. Names on disk are the system's bytes, not the
// program's code page.
class DiskNames {
 public:
  DiskNames() = default;
  ~DiskNames();
  DiskNames(const DiskNames&) = delete;
  DiskNames& operator=(const DiskNames&) = delete;

  // Lists the directory as the index reader lists it. False when it could
  // not: every name is then the index's.
  bool read(const char* directory);
  // The same on a thread of its own, beside the reading of the index, which
  // lists the folder too: the second listing then costs no time of its
  // own. The names are there once finishReading returns.
  void startReading(const char* directory);
  void finishReading();
  // The name on disk of the index's file name, or null when no file has it.
  const char* onDisk(const char* indexName);
  // The file's path as found: the directory as given, a separator and the
  // name on disk (the form `find DIR` prints). False when it does not fit
  // or no file has the name.
  bool pathOf(const char* indexName, char* path, size_t capacity);

 private:
  FolderNames* names_ = nullptr;
  const char* directory_ = "";
  platform::Thread* reader_ = nullptr;
};
