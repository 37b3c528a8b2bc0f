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
  // A partial download: the record's incomplete flag, and its real content
  // length (-1: the content length), which the file then falls short of.
  bool incomplete = false;
  int64_t fullLength = -1;
  std::vector<uint8_t> body;
  // The body is a decodable picture of this size, of the entry's type
  // (GIF or PNG); 0: it is not.
  uint32_t imageWidth = 0;
  uint32_t imageHeight = 0;
  // The record format: 3 (Navigator 2.x, 3.x), 4 (Communicator 4.0x) or 5
  // (4.5 and later). Other numbers get the layout of the nearest of them,
  // for tests of versions the reader does not know.
  uint32_t version = 3;
  // The page services URL of versions 4 and 5 (absent by default).
  std::string services;

  // POST entries carry the MD5 of the posted data in their key, so one URL
  // can have several keys.
  bool post = false;
  std::string postData;

  // Damage.
  bool missing = false;        // no cache file on disk
  int32_t keyLengthDelta = 0;  // added to the key's length field
  int32_t recordLengthDelta = 0;
  // A length field that runs one byte past the record: "F" (file name), "A"
  // (cipher), "B" (certificate), "C" (post headers), "I" (the SSL status of
  // version 5), "T" (content type) or "U" (page services URL).
  std::string overrun;
  // Zero bytes after the record's last field (the browser pads records).
  uint32_t padding = 0;
};

// An older copy of an entry's record, with its key, that the library left
// inside the live page holding the entry, as a real index of 1996 held
// one: written into that page's free gap, right below its lowest pair, and
// with `slot` also named by an offset slot past the page's count.
struct Leftover {
  CacheEntry entry;  // the URL of a live entry; the older record's fields
  bool slot = false;
};

// Bookkeeping and damage that concern the whole cache.
struct CacheOptions {
  bool bookkeeping = true;           // write the INT_ keys
  unsigned cacheSize = 0;            // the library's buffer cache; 0 for its default
  std::vector<std::string> folders;  // sub-folders to make in the cache directory
  // The browser on Unix kept the same database as index.db, with its cache
  // files in two-hex-digit subfolders.
  bool unixLayout = false;
  // Bucket pages in big-endian order, as on SPARC, HP-PA, MIPS and PowerPC
  // machines.
  bool bigEndian = false;
  // Older copies of records left inside live pages.
  std::vector<Leftover> leftovers;
};

// The key and record bytes as the browser lays them out.
std::vector<uint8_t> encodeIndexKey(const CacheEntry& entry);
std::vector<uint8_t> encodeIndexRecord(const CacheEntry& entry);

// Fills in the names the builder chooses, numbered from 1 in order: "M" + 7
// base-32 characters + the URL's suffix, or for the Unix layout a
// two-hex-digit subfolder, "cache", 15 hex digits and the URL's suffix.
void assignCacheFileNames(std::vector<CacheEntry>& entries, bool unixLayout);

// The index file's name in the cache directory.
const char* indexFileName(const CacheOptions& options);

// Writes the index (OUTDIR/FAT.DB or OUTDIR/index.db) through the library
// and the cache files beside it.
// False, with a message on stderr, when something could not be written.
bool writeCache(const std::vector<CacheEntry>& entries, const CacheOptions& options, const std::string& directory);
