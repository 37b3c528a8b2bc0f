#include "profile/file_replacement.h"

#include <string.h>

#include "format/string_helpers.h"

namespace {

constexpr int32_t kPathCapacity = 260;
constexpr int32_t kWriteBlock = 4096;

// The temporary name beside `path`; false when it would not fit.
bool temporaryNameBeside(const char* path, char (&out)[kPathCapacity]) {
  const char* slash = strrchr(path, '\\');
  const char* other = strrchr(path, '/');
  if (other && (!slash || other > slash)) slash = other;
  size_t folderLength = slash ? static_cast<size_t>(slash - path + 1) : 0;
  const char kName[] = "zvs.tmp";
  if (folderLength + sizeof kName > sizeof out) return false;
  memcpy(out, path, folderLength);
  memcpy(out + folderLength, kName, sizeof kName);
  return true;
}

bool writeAll(const FileWriteCalls& calls, platform::File* file, const char* bytes, int32_t length) {
  for (int32_t done = 0; done < length;) {
    int32_t block = length - done < kWriteBlock ? length - done : kWriteBlock;
    if (calls.writeFile(file, bytes + done, block) != block) return false;
    done += block;
  }
  return true;
}

}  // namespace

const FileWriteCalls& systemFileWriteCalls() {
  static const FileWriteCalls calls = {platform::createForWriting, platform::writeFile, platform::closeFile,
                                       platform::moveFileReplacing, platform::deleteFile};
  return calls;
}

bool replaceFileContents(const char* path, const char* bytes, int32_t length, const FileWriteCalls& calls) {
  char temporary[kPathCapacity];
  if (!path || !*path || length < 0 || !temporaryNameBeside(path, temporary)) return false;
  // Truncating a read-only file fails on Windows; moving over it need not
  // (Wine allows it). A file the user has made read-only stays as it is.
  uint32_t attributes = platform::fileAttributes(path);
  if (attributes != platform::kNoSuchFile && (attributes & platform::kAttributeReadOnly)) return false;
  platform::File* file = calls.createForWriting(temporary);
  if (!file) return false;
  bool written = writeAll(calls, file, bytes, length);
  // A failed close may have lost buffered bytes: the copy is not trusted.
  if (!calls.closeFile(file)) written = false;
  if (written && calls.moveFileReplacing(temporary, path)) return true;
  calls.deleteFile(temporary);
  return false;
}
