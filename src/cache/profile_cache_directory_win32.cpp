/*
 * Answers with the selected profile and its cache directory: a local buffer takes the lookup's
 * text, which is then copied within the caller's capacity.
 */
#include "cache/profile_cache_directory_win32.h"

#include "format/string_helpers.h"
#include "profile/profile_discovery.h"

void ProfileCacheDirectory::profileSelection(char* out, int32_t capacity) const {
  ProfileText selection;
  copyBounded(out, getProfileSelection(selection), capacity);
}

void ProfileCacheDirectory::cacheDirectory(const char* selection, char* out, int32_t capacity) const {
  ProfileText directory;
  // When the lookup fails, `directory` is not read.
  copyBounded(out, getCacheDirectory(selection, directory) ? directory : "", capacity);
}
