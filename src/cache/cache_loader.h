#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "cache/cache_index.h"

class DocumentStore;
class WorkListener;

// Where the cache directory comes from. The program asks the browser
// profile layer (the profile in use and its cache directory); the console
// tool and tests name the directory themselves.
class CacheDirectorySource {
 public:
  virtual ~CacheDirectorySource() = default;
  // The ProfileSelection in use, cut to the capacity.
  virtual void profileSelection(char* out, int32_t capacity) const = 0;
  // The cache directory of that selection, cut to the capacity; the empty
  // text when there is none.
  virtual void cacheDirectory(const char* selection, char* out, int32_t capacity) const = 0;
  // Which index the directory may hold: the program asks for FAT.DB.
  virtual IndexNames indexNames() const { return IndexNames::WindowsOnly; }
};

// A source that always names the same directory, with the empty profile.
class FixedCacheDirectory : public CacheDirectorySource {
 public:
  explicit FixedCacheDirectory(const char* directory, IndexNames names = IndexNames::WindowsOnly)
      : directory_(directory), names_(names) {}
  void profileSelection(char* out, int32_t capacity) const override;
  void cacheDirectory(const char* selection, char* out, int32_t capacity) const override;
  IndexNames indexNames() const override { return names_; }

 private:
  const char* directory_;
  IndexNames names_;
};

// Asks the store's directory source: 0, -1 (out of memory) or
// kNoValidCacheDirectory (the store's directory then keeps its former value).
MessageCode determineCacheDirectory(DocumentStore* store);

// Empties the store (the domains stay, empty and unprepared), determines the
// directory, reads the index and marks the hidden items: the part of a load
// that runs on the UI thread. 0, -1 or kNoValidCacheDirectory. The caller
// must have let go of every document it shows: they are destroyed. Does
// nothing while a worker runs.
MessageCode loadDocuments(DocumentStore* store);

// loadDocuments, then the preparing work announced to the listener (which
// may be null) and started. Does nothing while a worker runs.
MessageCode loadCache(DocumentStore* store, WorkListener* listener);
