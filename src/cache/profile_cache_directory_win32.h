#pragma once
#include "cache/cache_loader.h"

// The program's cache directory source: the profile in use and its cache
// directory, as the browser's registry keys, prefs.js and the program's own
// overrides give them.
class ProfileCacheDirectory : public CacheDirectorySource {
 public:
  void profileSelection(char* out, int32_t capacity) const override;
  void cacheDirectory(const char* selection, char* out, int32_t capacity) const override;
};
