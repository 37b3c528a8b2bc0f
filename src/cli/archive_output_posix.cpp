/*
 * Writes the archive through POSIX file descriptors. The kind of target found by outputTargetOf
 * decides between openDirectOutput and createPartFile; both give an ArchiveOutput that writeOutput
 * fills and closeOutput frees. A part file then goes to commitPartFile, which renames it onto the
 * path, or to removePartFile. Closing comes before the commit, because close can still report a
 * failed write.
 */
#include "cli/archive_output.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

struct ArchiveOutput {
  int descriptor;
  // False for standard output, which belongs to the process and must stay open after closeOutput.
  bool owned;
};

namespace {

void tellReason(int error, char* reason, size_t capacity) {
  if (capacity) snprintf(reason, capacity, "%s", strerror(error));
}

bool isSpecial(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISBLK(mode); }

ArchiveOutput* wrap(int descriptor, bool owned) {
  ArchiveOutput* output = new (std::nothrow) ArchiveOutput{descriptor, owned};
  // With no object to carry it, an owned descriptor would leak; standard output is left alone.
  if (!output && owned) close(descriptor);
  return output;
}

}  // namespace

OutputTarget outputTargetOf(const char* path, char* reason, size_t capacity) {
  if (strcmp(path, "-") == 0) return OutputTarget::Direct;
  struct stat link;
  // lstat looks at the name itself, so a link is seen as a link and does not pass for the regular
  // file it leads to.
  if (lstat(path, &link) != 0) return OutputTarget::PartFile;  // a new name, or one the part file will fail on
  if (S_ISREG(link.st_mode)) return OutputTarget::PartFile;
  struct stat target;
  if (stat(path, &target) == 0 && isSpecial(target.st_mode)) return OutputTarget::Direct;
  const char* why = S_ISDIR(link.st_mode)     ? "it is a folder"
                    : !S_ISLNK(link.st_mode)  ? "it is not a regular file"
                    : S_ISDIR(target.st_mode) ? "it is a link to a folder"
                                              : "it is a link (name the file itself, or - for the standard output)";
  if (capacity) snprintf(reason, capacity, "%s", why);
  return OutputTarget::Refused;
}

ArchiveOutput* openDirectOutput(const char* path, char* reason, size_t capacity) {
  if (strcmp(path, "-") == 0) return wrap(STDOUT_FILENO, false);
  // Without O_CREAT a name that has vanished fails here instead of becoming a new file; O_NOCTTY
  // keeps a terminal from becoming the controlling one.
  int descriptor = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    tellReason(errno, reason, capacity);
    return nullptr;
  }
  // The name may have changed since it was looked at: a regular file is
  // never written over in place.
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !isSpecial(info.st_mode)) {
    close(descriptor);
    if (capacity) snprintf(reason, capacity, "it is no longer a special file");
    return nullptr;
  }
  return wrap(descriptor, true);
}

ArchiveOutput* createPartFile(const char* path, char* partPath, size_t pathCapacity, char* reason, size_t capacity) {
  // Starting from EEXIST lets the first try run; after that, any other error ends the search,
  // since another name would not cure it.
  int error = EEXIST;
  for (int i = 0; i < kPartFileNames && error == EEXIST; ++i) {
    if (!partFileName(path, i, partPath, pathCapacity)) {
      error = ENAMETOOLONG;
      break;
    }
    int descriptor = open(partPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0) return wrap(descriptor, true);
    error = errno;
  }
  partPath[0] = 0;
  tellReason(error, reason, capacity);
  return nullptr;
}

bool writeOutput(ArchiveOutput* output, const void* bytes, size_t count, char* reason, size_t capacity) {
  const char* next = static_cast<const char*>(bytes);
  while (count) {
    // write may take fewer bytes than asked, as pipes do, so the loop goes on from where it
    // stopped.
    ssize_t put = write(output->descriptor, next, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      tellReason(errno, reason, capacity);
      return false;
    }
    next += put;
    count -= static_cast<size_t>(put);
  }
  return true;
}

bool closeOutput(ArchiveOutput* output, char* reason, size_t capacity) {
  // The object is freed even when close fails, so the caller must not use or close it again.
  bool closed = !output->owned || close(output->descriptor) == 0;
  if (!closed) tellReason(errno, reason, capacity);
  delete output;
  return closed;
}

// The archive takes the access mode of the file it replaces, as an edited
// file keeps its own.
bool commitPartFile(const char* partPath, const char* path, char* reason, size_t capacity) {
  struct stat info;
  if (lstat(path, &info) == 0 && S_ISREG(info.st_mode) && chmod(partPath, info.st_mode & 07777) != 0) {
    tellReason(errno, reason, capacity);
    return false;
  }
  // The mode is set before the rename, so that readers do not see the new archive with the part
  // file's mode: over a 0600 file it appears as 0600 at once.
  if (rename(partPath, path) == 0) return true;
  tellReason(errno, reason, capacity);
  return false;
}

void removePartFile(const char* partPath) { unlink(partPath); }
