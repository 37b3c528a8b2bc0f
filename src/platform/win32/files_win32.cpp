#include <windows.h>

#include <string.h>

#include <new>

#include "platform/platform.h"
#include "platform/win32/file_replacement_win32.h"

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

// A name such as CON or COM1 opens a device in any folder, and a pipe may
// stand where a file was: only a file on disk is read.
HANDLE openDiskFile(const char* path) {
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace

File* openForReading(const char* path) {
  HANDLE handle = openDiskFile(path);
  // A file whose replacement was stopped between its renames is put back
  // from the copy aside, then read.
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND &&
      finishInterruptedReplacement(path))
    handle = openDiskFile(path);
  return wrap(handle);
}

// The program never replaces a cache file: what lies in the cache is read
// as it is.
File* openCacheFile(const char* path) { return wrap(openDiskFile(path)); }

// CREATE_ALWAYS empties an existing file at once, before the first write.
File* createForWriting(const char* path) {
  return wrap(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

File* createNewFile(const char* path, bool* nameTaken) {
  if (nameTaken) *nameTaken = false;
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (nameTaken) *nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return nullptr;
  }
  // A device name opens the device in any folder.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  return wrap(handle);
}

// The index of a file on FAT is made from where its folder entry lies and
// changes when a rename moves the entry: no identity lasts a move here.
bool identifyFile(File* file, FileIdentity* identity) {
  if (!file) return false;
  *identity = FileIdentity{0, 0};
  return true;
}

bool pathNamesFile(const char* path, const FileIdentity&) {
  constexpr DWORD kReparsePoint = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT, which Windows 98 lacks
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | kReparsePoint));
}

// Windows opens by path in any case: the folder is only a token.
struct Folder {
  int unused;
};

Folder* openCacheFolder(const char*) { return new (std::nothrow) Folder{0}; }

void closeCacheFolder(Folder* folder) { delete folder; }

EntryKind entryKindIn(Folder*, const char*) { return EntryKind::Unknown; }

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

int32_t readFile(File* file, void* buffer, int32_t count) {
  // A negative count would turn into a huge DWORD, so it is refused before the cast.
  if (!file || count < 0) return -1;
  DWORD got = 0;
  if (!ReadFile(file->handle, buffer, static_cast<DWORD>(count), &got, nullptr)) return -1;
  return static_cast<int32_t>(got);
}

// The result may be less than count, so callers compare the two, as writeAll does.
int32_t writeFile(File* file, const void* buffer, int32_t count) {
  if (!file || count < 0) return -1;
  DWORD put = 0;
  if (!WriteFile(file->handle, buffer, static_cast<DWORD>(count), &put, nullptr)) return -1;
  return static_cast<int32_t>(put);
}

// The copy between two handles came with later versions of Windows: the
// bytes are read and written.
int64_t copyInSystem(File*, File*, int64_t) { return kNoCopyInSystem; }

// SetFilePointer with its high word, which every Windows has (the Ex form
// came with Windows 2000). INVALID_SET_FILE_POINTER is also the low word of
// some valid positions: only with an error code set is it a failure.
namespace {
int64_t moveFilePointer(HANDLE handle, int64_t distance, DWORD method) {
  LONG high = static_cast<LONG>(distance >> 32);
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer(handle, static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  return (static_cast<int64_t>(high) << 32) | low;
}
}  // namespace

bool seekFile(File* file, int64_t offset, SeekFrom from) {
  if (!file) return false;
  return moveFilePointer(file->handle, offset, from == SeekFrom::Start ? FILE_BEGIN : FILE_END) >= 0;
}

int64_t filePosition(File* file) {
  if (!file) return -1;
  return moveFilePointer(file->handle, 0, FILE_CURRENT);
}

bool closeFile(File* file) {
  if (!file) return false;
  // The record is freed even when CloseHandle fails, so the pointer is dead after either answer.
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
    const char* shortName = found.cAlternateFileName[0] ? found.cAlternateFileName : nullptr;
    if (!visitor(FolderEntry{found.cFileName, found.dwFileAttributes, shortName}, user)) {
      result = ListResult::Failed;
      break;
    }
  } while (FindNextFileA(search, &found));
  if (result == ListResult::Listed && GetLastError() != ERROR_NO_MORE_FILES) result = ListResult::Failed;
  FindClose(search);
  return result;
}

bool deleteFile(const char* path) { return DeleteFileA(path) != 0; }

bool deleteFileExactly(const char* path) { return deleteFile(path); }

// Fails when the target exists, unlike moveFileReplacing.
bool renameFile(const char* from, const char* to) { return MoveFileA(from, to) != 0; }

// Windows finds a file whatever the case of its name.
File* createForWritingExactly(const char* path) { return createForWriting(path); }

// MoveFileA never replaces. The names are looked at before and after the
// move: a reparse point put at either is never left under the new name.
bool moveFileWithoutReplacingExactly(const char* from, const char* to, const FileIdentity& identity) {
  if (!pathNamesFile(from, identity) || !MoveFileA(from, to)) return false;
  if (pathNamesFile(to, identity)) return true;
  DeleteFileA(to);
  return false;
}

int32_t shortNameOfFile(const char* path, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  out[0] = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  const char* name = found.cAlternateFileName[0] ? found.cAlternateFileName : found.cFileName;
  int32_t length = static_cast<int32_t>(strlen(name));
  if (length >= capacity || length > 12) return 0;
  memcpy(out, name, static_cast<size_t>(length) + 1);
  return length;
}

// GetVolumeInformationA wants the root of the volume: "C:\" or
// "\\server\share\".
int32_t longestFileName(const char* folder) {
  char full[MAX_PATH];
  char* leaf = nullptr;
  DWORD length = GetFullPathNameA(folder && *folder ? folder : ".", sizeof full, full, &leaf);
  if (length == 0 || length >= sizeof full) return 255;
  char root[MAX_PATH];
  memcpy(root, full, length + 1);
  char* end = nullptr;
  if (root[0] == '\\' && root[1] == '\\') {
    char* share = strchr(root + 2, '\\');
    end = share ? strchr(share + 1, '\\') : nullptr;
    if (!end) end = root + strlen(root);
  } else if (root[0] && root[1] == ':') {
    end = root + 2;
  }
  DWORD longest = 255;
  if (end) {
    end[0] = '\\';
    end[1] = 0;
    DWORD serial = 0, flags = 0;
    if (!GetVolumeInformationA(root, nullptr, 0, &serial, &longest, &flags, nullptr, 0) || longest == 0) longest = 255;
  }
  // A path in the folder: its path, a backslash, the name, below MAX_PATH.
  bool separated = full[length - 1] == '\\';
  int32_t room = MAX_PATH - 1 - static_cast<int32_t>(length) - (separated ? 0 : 1);
  int32_t result = static_cast<int32_t>(longest < 4096 ? longest : 255);
  return room < result ? (room > 12 ? room : 12) : result;
}

uint32_t fileModifiedTime(File* file) {
  FILETIME written;
  if (!file || !GetFileTime(file->handle, nullptr, nullptr, &written)) return 0;
  // FILETIME counts 100-nanosecond steps since 1601-01-01.
  constexpr uint64_t kStepsTo1970 = 116444736000000000ull;
  uint64_t steps = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  if (steps <= kStepsTo1970) return 0;
  // For example, 116444736010000000 steps leave 10000000 after the subtraction, which is 1 second.
  // A time past 32 bits gives 0, the same answer as a failure.
  uint64_t seconds = (steps - kStepsTo1970) / 10000000u;
  return seconds <= 0xFFFFFFFFu ? static_cast<uint32_t>(seconds) : 0;
}

}  // namespace platform
