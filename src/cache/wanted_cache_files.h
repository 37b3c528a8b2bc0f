#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "cache/index_pages.h"

// The part of a cache directory's listing that the lookups of some names
// need: a FolderNames whose find answers for each of them what the whole
// listing's find answers (the name itself when a file is spelt so, else the
// one listed file equal to it without regard to case), while holding only
// those files. A large cache read a few thousand entries at a time then
// never holds its whole listing.
//
// With `perFile`, where the system can tell what a name is as spelt
// (POSIX), names that are all cache files as spelt are answered without a
// listing, a question per name. Else
// the folder is listed once keeping the names spelt exactly; when some name
// is not there, once more also keeping the files equal to a missing one
// without regard to case. Where two listed files are equal to one missing
// name, which one the whole listing's search finds depends on every name
// around them: the whole listing is returned then.
//
// Null when the folder cannot be listed or memory ran out, with the
// failure of index_pages::listCacheFiles.
FolderNames* listWantedCacheFiles(const char* directory, const index_pages::OpenedIndex& index,
                                  const char* const* names, int32_t count, bool perFile, MessageCode* failure);
