/*
 * Writes the archive through Windows file handles. Telling a device or pipe from a disk file takes
 * an open handle, so openSpecial serves both outputTargetOf, which closes the handle again, and
 * openDirectOutput, which keeps it. Errors travel in the thread's last-error value, which has to
 * be read before another system call changes it.
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <new>

#include "cli/archive_output.h"

struct ArchiveOutput {
  HANDLE handle;
  bool owned;
};

namespace {

// The system's text for the error, without its line end.
void tellReason(DWORD error, char* reason, size_t capacity) {
  // With no room there is not even space for the NUL, so nothing is touched.
  if (!capacity) return;
  reason[0] = 0;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                                static_cast<DWORD>(capacity), nullptr);
  // System messages end in a line break, which would split the one-line report the reason is put
  // into.
  while (length && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' ')) {
    reason[--length] = 0;
  }
  // FormatMessageA returns 0 when it has no text for the code or the text does not fit; the bare
  // number is given then.
  if (!length) snprintf(reason, capacity, "error %lu", static_cast<unsigned long>(error));
}

ArchiveOutput* wrap(HANDLE handle, bool owned) {
  ArchiveOutput* output = new (std::nothrow) ArchiveOutput{handle, owned};
  if (!output && owned) CloseHandle(handle);
  return output;
}

// A device (CON, NUL, COM1, LPT1) or a pipe opens as such under any
// folder; a file on disk is not special.
HANDLE openSpecial(const char* path) {
  // OPEN_EXISTING neither creates nor truncates, so probing a regular file leaves its contents as
  // they were.
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) return handle;
  CloseHandle(handle);
  // Set after CloseHandle, so that openDirectOutput, which reads the last error, reports that a
  // file is there and not a stale code.
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

OutputTarget outputTargetOf(const char* path, char* reason, size_t capacity) {
  if (strcmp(path, "-") == 0) return OutputTarget::Direct;
  DWORD attributes = GetFileAttributesA(path);
  // Folders are sorted out by attribute first, because CreateFileA without backup semantics fails
  // on them and they would pass for a new name below.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (capacity) snprintf(reason, capacity, "it is a folder");
    return OutputTarget::Refused;
  }
  HANDLE special = openSpecial(path);
  // A missing name, a disk file and a device that cannot be opened all end here; for the last, the
  // failure shows up when the part file is created or moved.
  if (special == INVALID_HANDLE_VALUE) return OutputTarget::PartFile;
  CloseHandle(special);
  return OutputTarget::Direct;
}

ArchiveOutput* openDirectOutput(const char* path, char* reason, size_t capacity) {
  if (strcmp(path, "-") == 0) return wrap(GetStdHandle(STD_OUTPUT_HANDLE), false);
  HANDLE handle = openSpecial(path);
  if (handle == INVALID_HANDLE_VALUE) {
    tellReason(GetLastError(), reason, capacity);
    return nullptr;
  }
  return wrap(handle, true);
}

// CREATE_NEW fails on any name that exists, also a link's.
ArchiveOutput* createPartFile(const char* path, char* partPath, size_t pathCapacity, char* reason, size_t capacity) {
  // Windows has two codes for a taken name; either moves on to the next number, and any other
  // error stops the search.
  DWORD error = ERROR_FILE_EXISTS;
  for (int i = 0; i < kPartFileNames && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS); ++i) {
    if (!partFileName(path, i, partPath, pathCapacity)) {
      error = ERROR_FILENAME_EXCED_RANGE;
      break;
    }
    HANDLE handle =
        CreateFileA(partPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return wrap(handle, true);
    error = GetLastError();
  }
  // An empty name tells the caller that there is no part file to remove.
  partPath[0] = 0;
  tellReason(error, reason, capacity);
  return nullptr;
}

bool writeOutput(ArchiveOutput* output, const void* bytes, size_t count, char* reason, size_t capacity) {
  const char* next = static_cast<const char*>(bytes);
  while (count) {
    // WriteFile counts in 32 bits while size_t may be wider, so large blocks go in steps:
    // 0x18000000 bytes are written as 0x10000000 and then 0x08000000.
    DWORD step = count > 0x10000000u ? 0x10000000u : static_cast<DWORD>(count);
    DWORD put = 0;
    // A write that succeeds with 0 bytes counts as a failure, else the loop would not end.
    if (!WriteFile(output->handle, next, step, &put, nullptr) || put == 0) {
      tellReason(GetLastError(), reason, capacity);
      return false;
    }
    next += put;
    count -= put;
  }
  return true;
}

bool closeOutput(ArchiveOutput* output, char* reason, size_t capacity) {
  bool closed = !output->owned || CloseHandle(output->handle) != 0;
  if (!closed) tellReason(GetLastError(), reason, capacity);
  delete output;
  return closed;
}

bool commitPartFile(const char* partPath, const char* path, char* reason, size_t capacity) {
  // The move fails while another program holds the target open without sharing deletion; the part
  // file then stays for the caller to deal with.
  if (MoveFileExA(partPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  tellReason(GetLastError(), reason, capacity);
  return false;
}

void removePartFile(const char* partPath) { DeleteFileA(partPath); }
