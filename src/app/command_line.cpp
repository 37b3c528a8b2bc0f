/*
 * Cuts a folder out of a command line or a file path by text alone, without asking the disk, and
 * holds the run's folder in one static buffer. Both cutters empty the output first and fail
 * instead of truncating, so a false result leaves an empty text whenever the capacity is positive.
 */
#include "app/command_line.h"

#include <string.h>

#include "format/string_helpers.h"

namespace {

constexpr int32_t kDirectoryCapacity = 260;
char runDirectory[kDirectoryCapacity] = "";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "C:\" and "\" are roots, whose backslash is the folder itself.
bool isRoot(const char* path, size_t length) {
  return length == 1 || (length == 3 && path[1] == ':' && path[2] == '\\');
}

}  // namespace

bool cacheDirectoryArgument(const char* commandLine, char* out, int32_t capacity) {
  if (capacity <= 0) return false;
  out[0] = 0;
  if (!commandLine) return false;
  const char* begin = commandLine;
  while (isBlank(*begin)) ++begin;
  const char* end;
  if (*begin == '"') {
    ++begin;
    end = strchr(begin, '"');
    if (!end) end = begin + strlen(begin);
  } else {
    end = begin + strlen(begin);
  }
  while (begin < end && isBlank(*begin)) ++begin;
  while (end > begin && isBlank(end[-1])) --end;
  size_t length = static_cast<size_t>(end - begin);
  // One backslash goes: "C:\Cache\" shrinks from 9 characters to 8, while "C:\" and "\" stay
  // whole.
  if (length > 1 && begin[length - 1] == '\\' && !isRoot(begin, length)) --length;
  if (length == 0 || length >= static_cast<size_t>(capacity)) return false;
  memcpy(out, begin, length);
  out[length] = 0;
  return true;
}

bool folderOfFilePath(const char* path, char* out, int32_t capacity) {
  if (capacity <= 0) return false;
  out[0] = 0;
  const char* slash = path ? strrchr(path, '\\') : nullptr;
  if (!slash) return false;
  size_t length = static_cast<size_t>(slash - path);
  // Counting the backslash itself lets isRoot recognise a root: "\FAT.DB" is cut at length 0,
  // which becomes 1 and gives "\" instead of failing.
  if (isRoot(path, length + 1)) ++length;
  if (length == 0 || length >= static_cast<size_t>(capacity)) return false;
  memcpy(out, path, length);
  out[length] = 0;
  return true;
}

const char* runCacheDirectory() { return runDirectory; }

void setRunCacheDirectory(const char* directory) { copyBounded(runDirectory, directory, kDirectoryCapacity); }
