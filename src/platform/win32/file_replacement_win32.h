#pragma once
// Moving a complete new file over an old one on every Windows of the floor.
// MoveFileExA replaces in one step on Windows NT; Windows 95, 98 and ME
// export it but fail with ERROR_CALL_NOT_IMPLEMENTED, and their MoveFileA
// does not move onto an existing file. There the old file first steps
// aside to a name of its own beside it ("NAME.zvs-old"), the new file takes
// the name, and the old one is deleted. Stopped between the two renames,
// the old file waits whole under that name: the next replacement of the
// file, or the next attempt to open it for reading, puts it back, so that
// the file is always the old one or the whole new one.
#include <windows.h>

#include <stddef.h>

namespace platform {

// The system calls of a replacement, so that a test can fail one as
// Windows 98 does or stop the sequence between two of them.
struct ReplacementCalls {
  BOOL(WINAPI* moveFileEx)(LPCSTR from, LPCSTR to, DWORD flags);
  BOOL(WINAPI* moveFile)(LPCSTR from, LPCSTR to);
  BOOL(WINAPI* deleteFile)(LPCSTR path);
  DWORD(WINAPI* fileAttributes)(LPCSTR path);
};
// The calls replacements make; the system's unless a test has set others.
ReplacementCalls& replacementCalls();
const ReplacementCalls& systemReplacementCalls();

// The name the old file takes while it steps aside; false when it does not fit.
bool replacementBackupName(const char* path, char* out, size_t capacity);
// Where a replacement of path was stopped with the file missing and its old
// copy aside, puts the old copy back. True when path exists afterwards.
bool finishInterruptedReplacement(const char* path);

}  // namespace platform
