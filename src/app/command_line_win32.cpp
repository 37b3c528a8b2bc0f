#include <windows.h>

#include "app/command_line.h"
#include "app/command_line_win32.h"
#include "extract/file_helpers.h"

void takeRunCacheDirectory(const char* commandLine) {
  char argument[MAX_PATH];
  char full[MAX_PATH] = "";
  if (!cacheDirectoryArgument(commandLine, argument, sizeof argument)) {
    setRunCacheDirectory("");
    return;
  }
  DWORD length = GetFullPathNameA(argument, sizeof full, full, nullptr);
  // A path that cannot be made absolute is kept as given, and then found
  // invalid by the loading like any other.
  if (length == 0 || length >= sizeof full) lstrcpynA(full, argument, sizeof full);
  char folder[MAX_PATH];
  if (isFile(full) && folderOfFilePath(full, folder, sizeof folder)) {
    setRunCacheDirectory(folder);
  } else {
    setRunCacheDirectory(full);
  }
}
