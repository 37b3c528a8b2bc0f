#include "platform/win32/file_replacement_win32.h"

#include <string.h>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr char kBackupSuffix[] = ".zvs-old";

bool exists(const ReplacementCalls& calls, const char* path) {
  return calls.fileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// The replacement without MoveFileExA: the three steps of the header's
// comment. Each failure puts back what the steps before it changed.
bool replaceByRenaming(const ReplacementCalls& calls, const char* from, const char* to) {
  if (!finishInterruptedReplacement(to)) return calls.moveFile(from, to) != FALSE;
  char backup[MAX_PATH];
  if (!replacementBackupName(to, backup, sizeof backup)) return false;
  // A copy aside beside a file that exists is left over from a replacement
  // stopped after its second step: the name is the program's own.
  if (exists(calls, backup) && !calls.deleteFile(backup)) return false;
  if (!calls.moveFile(to, backup)) return false;
  if (!calls.moveFile(from, to)) {
    calls.moveFile(backup, to);
    return false;
  }
  // The new file is in place; an old copy that cannot be deleted does no harm.
  calls.deleteFile(backup);
  return true;
}

}  // namespace

const ReplacementCalls& systemReplacementCalls() {
  static const ReplacementCalls calls = {MoveFileExA, MoveFileA, DeleteFileA, GetFileAttributesA};
  return calls;
}

ReplacementCalls& replacementCalls() {
  static ReplacementCalls calls = systemReplacementCalls();
  return calls;
}

bool replacementBackupName(const char* path, char* out, size_t capacity) {
  size_t length = strlen(path);
  if (length == 0 || length + sizeof kBackupSuffix > capacity) return false;
  memcpy(out, path, length);
  memcpy(out + length, kBackupSuffix, sizeof kBackupSuffix);
  return true;
}

bool finishInterruptedReplacement(const char* path) {
  const ReplacementCalls& calls = replacementCalls();
  if (exists(calls, path)) return true;
  char backup[MAX_PATH];
  if (!replacementBackupName(path, backup, sizeof backup) || !exists(calls, backup)) return false;
  return calls.moveFile(backup, path) != FALSE;
}

bool moveFileReplacing(const char* from, const char* to) {
  const ReplacementCalls& calls = replacementCalls();
  if (calls.moveFileEx(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  return replaceByRenaming(calls, from, to);
}

bool moveFileReplacingExactly(const char* from, const char* to) { return moveFileReplacing(from, to); }

}  // namespace platform
