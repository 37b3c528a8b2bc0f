#pragma once
#include <stdint.h>

#include "platform/platform.h"

// The file calls of the seam that replacing a file makes, so that a test can
// let one of them fail.
struct FileWriteCalls {
  platform::File* (*createForWriting)(const char* path);
  int32_t (*writeFile)(platform::File* file, const void* buffer, int32_t count);
  bool (*closeFile)(platform::File* file);
  bool (*moveFileReplacing)(const char* from, const char* to);
  bool (*deleteFile)(const char* path);
};
const FileWriteCalls& systemFileWriteCalls();

// Replaces the file's contents by `bytes` so that the file is, at every
// moment, either the old one or the whole new one: the bytes go to a
// temporary file in the same folder ("zvs.tmp" in place of the file name),
// which is moved over the file only once every byte was written and the file
// closed. On failure the temporary file is removed and the old file stays;
// a read-only file is never replaced.
bool replaceFileContents(const char* path, const char* bytes, int32_t length,
                         const FileWriteCalls& calls = systemFileWriteCalls());
