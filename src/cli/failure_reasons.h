#pragma once
#include <stddef.h>

#include "base/message_code.h"

// The program's message of a failure with what the console adds to it: the
// path it is about and the system's reason, "TEXT (PATH: REASON)". The text
// keeps the program's own words; where the window's message goes on with
// advice for the window (the Preferences, for message 784), the console
// writes its first paragraph only.

// Why DIR holds no cache the tool can read: the system's reason when it is
// not there, no folder or cannot be listed, else what it lacks.
void cacheDirectoryProblem(const char* directory, char* reason, size_t capacity);
// Why FOLDER cannot take the saved files, as far as the system tells.
void targetFolderProblem(const char* folder, char* reason, size_t capacity);

// printError for the failures of reading the cache of `directory`: message
// 784 with the directory and the reason. The exit status, 1.
int printCacheError(MessageCode code, const char* directory);
// The code's message with a path and a reason (none when empty).
int printErrorAbout(MessageCode code, const char* path, const char* reason);
