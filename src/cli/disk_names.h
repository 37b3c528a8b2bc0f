#pragma once
#include <stddef.h>

// The cache files of a directory as the file system spells them: a cache
// copied with lower-cased names is read without regard to case, and what
// the tool prints of a file is the name that finds it (`cut -f2 | xargs
// ls`), not the index's. The reading of the index gives each name as its
// listing of the directory spells it; names on disk are the system's
// bytes, not the program's code page.

// The file's path as found: the directory as given, a separator and the
// name on disk (the form `find DIR` prints). False when it does not fit or
// there is no name (no file has the index's).
bool pathOnDisk(const char* directory, const char* nameOnDisk, char* path, size_t capacity);
