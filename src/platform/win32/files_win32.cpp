#include <windows.h>

#include <new>

#include "platform/platform.h"

namespace platform {

struct File {
  HANDLE handle;
};

namespace {
File* wrap(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  File* file = new (std::nothrow) File{handle};
  if (!file) CloseHandle(handle);
  return file;
}
}  // namespace

// A name such as CON or COM1 opens a device in any folder, and a pipe may
// stand where a file was: only a file on disk is read.
File* openForReading(const char* path) {
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  return wrap(handle);
}

File* openCacheFile(const char* path) { return openForReading(path); }

// Windows opens by path in any case: the folder is only a token.
struct Folder {
  int unused;
};

Folder* openCacheFolder(const char*) { return new (std::nothrow) Folder{0}; }

void closeCacheFolder(Folder* folder) { delete folder; }

File* openCacheFileIn(Folder* folder, const char* path, int32_t, int64_t* size) {
  *size = 0;
  if (!folder || !path) return nullptr;
  File* file = openCacheFile(path);
  if (!file) return nullptr;
  DWORD high = 0;
  DWORD low = GetFileSize(file->handle, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    closeFile(file);
    return nullptr;
  }
  *size = (static_cast<int64_t>(high) << 32) | low;
  return file;
}

File* createForWriting(const char* path) {
  return wrap(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int32_t readFile(File* file, void* buffer, int32_t count) {
  if (!file || count < 0) return -1;
  DWORD got = 0;
  if (!ReadFile(file->handle, buffer, static_cast<DWORD>(count), &got, nullptr)) return -1;
  return static_cast<int32_t>(got);
}

int32_t writeFile(File* file, const void* buffer, int32_t count) {
  if (!file || count < 0) return -1;
  DWORD put = 0;
  if (!WriteFile(file->handle, buffer, static_cast<DWORD>(count), &put, nullptr)) return -1;
  return static_cast<int32_t>(put);
}

bool seekFile(File* file, int64_t offset, SeekFrom from) {
  if (!file) return false;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  return SetFilePointerEx(file->handle, distance, nullptr, from == SeekFrom::Start ? FILE_BEGIN : FILE_END) != 0;
}

int64_t filePosition(File* file) {
  if (!file) return -1;
  LARGE_INTEGER zero, position;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(file->handle, zero, &position, FILE_CURRENT)) return -1;
  return position.QuadPart;
}

bool closeFile(File* file) {
  if (!file) return false;
  bool closed = CloseHandle(file->handle) != 0;
  delete file;
  return closed;
}

uint32_t fileAttributes(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes == INVALID_FILE_ATTRIBUTES ? kNoSuchFile : attributes;
}

ListResult listFolderEntries(const char* pattern, FolderVisitor visitor, void* user) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? ListResult::NothingMatched
                                                                        : ListResult::Failed;
  }
  ListResult result = ListResult::Listed;
  do {
    if (!visitor(FolderEntry{found.cFileName, found.dwFileAttributes}, user)) {
      result = ListResult::Failed;
      break;
    }
  } while (FindNextFileA(search, &found));
  if (result == ListResult::Listed && GetLastError() != ERROR_NO_MORE_FILES) result = ListResult::Failed;
  FindClose(search);
  return result;
}

bool deleteFile(const char* path) { return DeleteFileA(path) != 0; }

bool renameFile(const char* from, const char* to) { return MoveFileA(from, to) != 0; }

bool moveFileReplacing(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Windows finds a file whatever the case of its name.
File* createForWritingExactly(const char* path) { return createForWriting(path); }

bool moveFileReplacingExactly(const char* from, const char* to) { return moveFileReplacing(from, to); }

uint32_t fileModifiedTime(File* file) {
  FILETIME written;
  if (!file || !GetFileTime(file->handle, nullptr, nullptr, &written)) return 0;
  // FILETIME counts 100-nanosecond steps since 1601-01-01.
  constexpr uint64_t kStepsTo1970 = 116444736000000000ull;
  uint64_t steps = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  if (steps <= kStepsTo1970) return 0;
  uint64_t seconds = (steps - kStepsTo1970) / 10000000u;
  return seconds <= 0xFFFFFFFFu ? static_cast<uint32_t>(seconds) : 0;
}

}  // namespace platform
