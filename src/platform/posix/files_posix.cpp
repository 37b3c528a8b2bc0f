// Files and folders on Linux, following the Win32 contracts of platform.h:
// backslashes separate folders, and a name that differs from the one on
// disk only in letter case still opens (the cache index holds the names as
// the browser wrote them on a case-insensitive file system).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/posix/text_posix.h"

namespace platform {

// Files opened for reading read ahead in large blocks: the index reader asks
// for one page at a time, and a system call per 4 KB page cost more than
// the whole walk over the pages.
constexpr int32_t kReadAhead = 128 * 1024;

struct File {
  int descriptor;
  bool readsAhead;
  char* ahead;  // kReadAhead bytes once the first small read came
  int32_t aheadStart;
  int32_t aheadEnd;
};

namespace {

std::string nativePath(const char* path) {
  std::string native(path ? path : "");
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

// When the path does not exist as written, looks for its last component in
// its folder without regard to case.
std::string existingPath(const char* path) {
  std::string native = nativePath(path);
  struct stat info;
  if (native.empty() || stat(native.c_str(), &info) == 0) return native;
  size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? "." : native.substr(0, slash == 0 ? 1 : slash);
  std::string leaf = slash == std::string::npos ? native : native.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return native;
  std::string found = native;
  while (dirent* entry = readdir(dir)) {
    if (foldedCompare(entry->d_name, leaf.c_str()) == 0) {
      found = (slash == std::string::npos ? std::string() : native.substr(0, slash + 1)) + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

File* wrap(int descriptor, bool readsAhead) {
  if (descriptor < 0) return nullptr;
  File* file = new (std::nothrow) File{descriptor, readsAhead, nullptr, 0, 0};
  if (!file) close(descriptor);
  return file;
}

// Reads until `count` bytes came or the file ended; -1 on an error.
int32_t readFully(int descriptor, char* buffer, int32_t count) {
  int32_t total = 0;
  while (total < count) {
    ssize_t got = read(descriptor, buffer + total, static_cast<size_t>(count - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<int32_t>(got);
  }
  return total;
}

bool matchesPattern(const char* pattern, const char* name) {
  // "*.*" is every name, as on Windows, also names without a dot.
  if (strcmp(pattern, "*.*") == 0 || strcmp(pattern, "*") == 0) return true;
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' || foldByte(*pattern) == foldByte(*name)) {
      ++pattern;
      ++name;
    } else if (starPattern) {
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // Windows lets "name.*" match "name" as well.
  if (pattern[0] == '.' && pattern[1] == '*' && pattern[2] == 0) return true;
  return *pattern == 0;
}

// Opens a regular file only: the type is checked before opening, so that
// a pipe is never opened (which would wait for its writer), and again on the
// descriptor, in case the name changed meanwhile. O_NONBLOCK keeps that
// second open from waiting; it means nothing for a regular file once open.
File* openRegularFile(const char* path, bool followLinks) {
  std::string native = existingPath(path);
  struct stat info;
  if (native.empty() || (followLinks ? stat(native.c_str(), &info) : lstat(native.c_str(), &info)) != 0 ||
      !S_ISREG(info.st_mode)) {
    return nullptr;
  }
  int descriptor = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (descriptor < 0) return nullptr;
  int status = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
      fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return nullptr;
  }
  return wrap(descriptor, true);
}

}  // namespace

File* openForReading(const char* path) { return openRegularFile(path, true); }

File* openCacheFile(const char* path) { return openRegularFile(path, false); }

struct Folder {
  int descriptor;
};

Folder* openCacheFolder(const char* path) {
  int descriptor = open(nativePath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  Folder* folder = new (std::nothrow) Folder{descriptor};
  if (!folder) close(descriptor);
  return folder;
}

void closeCacheFolder(Folder* folder) {
  if (!folder) return;
  close(folder->descriptor);
  delete folder;
}

// The kinds the folder's listing gives its entries (readdir's d_type is
// lstat's type).
EntryKind entryKindIn(Folder* folder, const char* name) {
  if (!folder) return EntryKind::Unknown;
  struct stat info;
  if (fstatat(folder->descriptor, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? EntryKind::Missing : EntryKind::Unknown;
  }
  if (S_ISREG(info.st_mode)) return EntryKind::Regular;
  return S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::Other;
}

// One open and one fstat: O_NOFOLLOW refuses a link as lstat did, and
// O_NONBLOCK keeps a pipe from waiting for its writer; for the regular file
// that is all that is kept it changes nothing. Only a name that is not
// there as spelt takes the path's way, which looks for it without regard to
// case.
File* openCacheFileIn(Folder* folder, const char* path, int32_t nameOffset, int64_t* size) {
  *size = 0;
  if (!folder || !path) return nullptr;
  char native[4096];
  size_t length = strlen(path + nameOffset);
  if (length >= sizeof native) return nullptr;
  for (size_t i = 0; i <= length; ++i) native[i] = path[nameOffset + i] == '\\' ? '/' : path[nameOffset + i];
  int descriptor = openat(folder->descriptor, native, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  File* file;
  struct stat info;
  if (descriptor < 0) {
    if (errno != ENOENT) return nullptr;
    file = openCacheFile(path);
    if (!file) return nullptr;
    file->readsAhead = false;
    if (fstat(file->descriptor, &info) != 0) {
      closeFile(file);
      return nullptr;
    }
  } else {
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(descriptor);
      return nullptr;
    }
    file = wrap(descriptor, false);
    if (!file) return nullptr;
  }
  *size = static_cast<int64_t>(info.st_size);
  return file;
}

File* createForWriting(const char* path) {
  std::string native = existingPath(path);
  return wrap(open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), false);
}

File* createForWritingExactly(const char* path) {
  return wrap(open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), false);
}

// O_EXCL alone already refuses a link of that name; O_NOFOLLOW says so
// where the system would read O_EXCL otherwise.
File* createNewFile(const char* path, bool* nameTaken) {
  if (nameTaken) *nameTaken = false;
  int descriptor = open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0 && nameTaken) *nameTaken = errno == EEXIST || errno == ELOOP;
  return wrap(descriptor, false);
}

bool identifyFile(File* file, FileIdentity* identity) {
  struct stat info;
  if (!file || fstat(file->descriptor, &info) != 0) return false;
  *identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

bool pathNamesFile(const char* path, const FileIdentity& identity) {
  struct stat info;
  return lstat(nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         static_cast<uint64_t>(info.st_dev) == identity.volume && static_cast<uint64_t>(info.st_ino) == identity.index;
}

int32_t readFile(File* file, void* buffer, int32_t count) {
  if (!file || count < 0) return -1;
  char* out = static_cast<char*>(buffer);
  int32_t total = 0;
  while (total < count) {
    int32_t buffered = file->aheadEnd - file->aheadStart;
    if (buffered > 0) {
      int32_t take = buffered < count - total ? buffered : count - total;
      memcpy(out + total, file->ahead + file->aheadStart, static_cast<size_t>(take));
      file->aheadStart += take;
      total += take;
      continue;
    }
    int32_t wanted = count - total;
    if (!file->readsAhead || wanted >= kReadAhead) {
      int32_t got = readFully(file->descriptor, out + total, wanted);
      if (got < 0) return -1;
      return total + got;
    }
    if (!file->ahead) {
      file->ahead = new (std::nothrow) char[kReadAhead];
      if (!file->ahead) file->readsAhead = false;
      continue;
    }
    int32_t got = readFully(file->descriptor, file->ahead, kReadAhead);
    if (got < 0) return -1;
    if (got == 0) break;
    file->aheadStart = 0;
    file->aheadEnd = got;
  }
  return total;
}

int32_t writeFile(File* file, const void* buffer, int32_t count) {
  if (!file || count < 0) return -1;
  int32_t total = 0;
  while (total < count) {
    ssize_t put = write(file->descriptor, static_cast<const char*>(buffer) + total, static_cast<size_t>(count - total));
    if (put < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    total += static_cast<int32_t>(put);
  }
  return total;
}

// copy_file_range: a file system that cannot copy between the two, or
// files it does not copy (a pipe, or files on two systems before Linux
// 5.19), say so before anything moved. A file read ahead has bytes in its
// block that the system does not know of.
int64_t copyInSystem(File* in, File* out, int64_t count) {
  if (!in || !out || count < 0) return -1;
  if (in->aheadEnd > in->aheadStart) return kNoCopyInSystem;
  for (;;) {
    ssize_t copied = copy_file_range(in->descriptor, nullptr, out->descriptor, nullptr, static_cast<size_t>(count), 0);
    if (copied >= 0) return copied;
    if (errno == EINTR) continue;
    bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                       errno == ENOTSUP || errno == EBADF || errno == ETXTBSY;
    return unsupported ? kNoCopyInSystem : -1;
  }
}

bool seekFile(File* file, int64_t offset, SeekFrom from) {
  if (!file) return false;
  file->aheadStart = file->aheadEnd = 0;
  return lseek(file->descriptor, offset, from == SeekFrom::Start ? SEEK_SET : SEEK_END) >= 0;
}

int64_t filePosition(File* file) {
  if (!file) return -1;
  off_t position = lseek(file->descriptor, 0, SEEK_CUR);
  if (position < 0) return -1;
  return position - (file->aheadEnd - file->aheadStart);
}

bool closeFile(File* file) {
  if (!file) return false;
  bool closed = close(file->descriptor) == 0;
  delete[] file->ahead;
  delete file;
  return closed;
}

uint32_t fileAttributes(const char* path) {
  std::string native = existingPath(path);
  struct stat info;
  if (native.empty() || stat(native.c_str(), &info) != 0) return kNoSuchFile;
  uint32_t attributes = S_ISDIR(info.st_mode)   ? kAttributeDirectory
                        : S_ISREG(info.st_mode) ? 0x80  // FILE_ATTRIBUTE_NORMAL
                                                : kAttributeDevice;
  if (access(native.c_str(), W_OK) != 0 && geteuid() != 0) attributes |= kAttributeReadOnly;
  return attributes;
}

ListResult listFolderEntries(const char* pattern, FolderVisitor visitor, void* user) {
  std::string native = nativePath(pattern);
  size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? "." : native.substr(0, slash == 0 ? 1 : slash);
  std::string leaf = slash == std::string::npos ? native : native.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return ListResult::Failed;
  ListResult result = ListResult::NothingMatched;
  std::string entryPath;
  while (dirent* entry = readdir(dir)) {
    if (!matchesPattern(leaf.c_str(), entry->d_name)) continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      entryPath = folder + "/" + entry->d_name;
      struct stat info;
      if (lstat(entryPath.c_str(), &info) == 0) type = IFTODT(info.st_mode);
    }
    uint32_t attributes = type == DT_DIR ? kAttributeDirectory : type == DT_REG ? 0x80 : kAttributeDevice;
    // A link to a folder is listed as a folder too, as the system would
    // list it; either way it is no cache file.
    if (type == DT_LNK) {
      entryPath = folder + "/" + entry->d_name;
      struct stat info;
      if (stat(entryPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) attributes |= kAttributeDirectory;
    }
    result = ListResult::Listed;
    if (!visitor(FolderEntry{entry->d_name, attributes, nullptr}, user)) {
      result = ListResult::Failed;
      break;
    }
  }
  closedir(dir);
  return result;
}

bool deleteFile(const char* path) { return unlink(existingPath(path).c_str()) == 0; }

bool deleteFileExactly(const char* path) { return unlink(nativePath(path).c_str()) == 0; }

bool renameFile(const char* from, const char* to) {
  return rename(existingPath(from).c_str(), nativePath(to).c_str()) == 0;
}

// rename() replaces an existing target atomically. The new file was made
// with the default mode: it takes the old one's first, so that a file only
// its owner could read (prefs.js is 0600) stays so.
bool moveFileReplacing(const char* from, const char* to) {
  std::string source = existingPath(from);
  std::string target = existingPath(to);
  struct stat info;
  if (stat(target.c_str(), &info) == 0 && chmod(source.c_str(), info.st_mode & 07777) != 0) return false;
  return rename(source.c_str(), target.c_str()) == 0;
}

bool moveFileReplacingExactly(const char* from, const char* to) {
  return rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

// A hard link refuses a taken name (a link there too) as it is made, and
// costs the folder less than a rename (a Save As job moves a file per
// page). Whatever `from` named then, the new name holds now: it is looked
// at, and the old name goes only when it is that file; else the new name
// goes again, and `from` keeps what was put there. A file system without
// hard links (FAT) gets the rename that refuses a taken name, with a look
// at each name around it.
bool moveFileWithoutReplacingExactly(const char* from, const char* to, const FileIdentity& identity) {
  std::string source = nativePath(from);
  std::string target = nativePath(to);
  if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), 0) == 0) {
    if (!pathNamesFile(to, identity)) {
      unlink(target.c_str());
      return false;
    }
    unlink(source.c_str());
    return true;
  }
  if (errno == EEXIST || !pathNamesFile(from, identity)) return false;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) return false;
  if (pathNamesFile(to, identity)) return true;
  unlink(target.c_str());
  return false;
}

int32_t shortNameOfFile(const char*, char* out, int32_t capacity) {
  if (out && capacity > 0) out[0] = 0;
  return 0;
}

int32_t longestFileName(const char* folder) {
  long longest = pathconf(nativePath(folder && *folder ? folder : ".").c_str(), _PC_NAME_MAX);
  return longest > 0 && longest < 4096 ? static_cast<int32_t>(longest) : 255;
}

uint32_t fileModifiedTime(File* file) {
  struct stat info;
  if (!file || fstat(file->descriptor, &info) != 0) return 0;
  return info.st_mtime > 0 && info.st_mtime <= 0xFFFFFFFF ? static_cast<uint32_t>(info.st_mtime) : 0;
}

}  // namespace platform
