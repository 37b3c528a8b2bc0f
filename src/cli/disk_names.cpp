/*
 * Joins a directory and a file name into a path, adding a separator unless the directory already
 * ends in one.
 */
#include "cli/disk_names.h"

#include <stdio.h>
#include <string.h>

#include "cli/output_encoding.h"

bool pathOnDisk(const char* directory, const char* nameOnDisk, char* path, size_t capacity) {
  if (!nameOnDisk || !capacity) return false;
  size_t length = strlen(directory);
  bool separated = length && (directory[length - 1] == '/' || directory[length - 1] == '\\');
  const char separator = nativeSeparator();
  const char between[2] = {separated ? '\0' : separator, '\0'};
  int written = snprintf(path, capacity, "%s%s%s", directory, between, nameOnDisk);
  if (written < 0 || static_cast<size_t>(written) >= capacity) return false;
  // Starts behind the directory, which stays as typed: with '/' native, "c" and "a\b" give
  // "c/a/b".
  for (char* c = path + length; *c; ++c) {
    if (*c == '/' || *c == '\\') *c = separator;
  }
  return true;
}
