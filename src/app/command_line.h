#pragma once
#include <stdint.h>

// The one argument the program takes: a folder whose cache it shows for
// this run only, stored nowhere (`ZEVO.EXE DIR`, and what the shell passes
// for a folder dropped on the program's icon). Today's users often have no
// browser installed whose settings name their cache.

// The argument's text: the first argument in double quotes (the shell
// quotes paths with spaces, and several dropped items come one after
// another), else the whole line as typed, as Notepad takes its file, so
// that `ZEVO.EXE C:\My Cache` works too. Surrounding blanks are dropped, and
// a trailing backslash unless it ends a drive's root. False (and the empty
// text) without an argument or when it does not fit the capacity.
bool cacheDirectoryArgument(const char* commandLine, char* out, int32_t capacity);

// The folder part of a path that names a file (a cache index dropped
// instead of its folder): cut before the last backslash, which a drive's
// root keeps ("C:\FAT.DB" gives "C:\"). False when the path has no folder.
bool folderOfFilePath(const char* path, char* out, int32_t capacity);

// The run's cache directory: set from the command line at start, the empty
// text when the program follows its settings. It wins over the profile's
// directory until the user chooses another one in the Preferences.
const char* runCacheDirectory();
void setRunCacheDirectory(const char* directory);
