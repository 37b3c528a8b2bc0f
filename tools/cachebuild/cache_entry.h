#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// One entry of a cache to build: what goes into its FAT.DB key and record,
// what goes on disk, and the deliberate damage a test asks for.
struct CacheEntry {
  std::string url;
  // The local file name the record holds; empty: the builder makes one.
  std::string file;
  // The name the file gets on disk when it differs from the record's (other
  // letter case, for instance).
  std::string diskName;
  std::string type = "text/html";
  std::string encoding;
  std::string charset;
  uint32_t modified = 0;
  uint32_t accessed = 0;
  uint32_t expires = 0;
  // The record's content length; -1: the size of the body.
  int64_t contentLength = -1;
  std::vector<uint8_t> body;

  // POST entries carry the MD5 of the posted data in their key, so one URL
  // can have several keys.
  bool post = false;
  std::string postData;

  // Damage.
  bool missing = false;        // no cache file on disk
  int32_t keyLengthDelta = 0;  // added to the key's length field
  int32_t recordLengthDelta = 0;
  // A length field ("F", "A", "B" or "C") that runs one byte past the record.
  std::string overrun;
  // Zero bytes after the record's last field (the browser pads records).
  uint32_t padding = 0;
};

// Bookkeeping and damage that concern the whole cache.
struct CacheOptions {
  bool bookkeeping = true;           // write the INT_ keys
  unsigned cacheSize = 0;            // the library's buffer cache; 0 for its default
  std::vector<std::string> folders;  // sub-folders to make in the cache directory
};

// The key and record bytes as the browser lays them out.
std::vector<uint8_t> encodeIndexKey(const CacheEntry& entry);
std::vector<uint8_t> encodeIndexRecord(const CacheEntry& entry);

// Fills in the names the builder chooses: "M" + 7 base-32 characters + the
// URL's suffix, numbered from 1 in order.
void assignCacheFileNames(std::vector<CacheEntry>& entries);

// Writes OUTDIR/FAT.DB through the library and the cache files beside it.
// False, with a message on stderr, when something could not be written.
bool writeCache(const std::vector<CacheEntry>& entries, const CacheOptions& options, const std::string& directory);
