#pragma once
#include <stdint.h>

#include "base/message_code.h"

// Reader of the browser's cache index "FAT.DB", a hash database in the
// on-disk format of Berkeley DB 1.x. The reader follows no hash structure:
// it checks the header and walks every page in file order, taking the
// key/data pairs that lie directly on the pages (big items, which the
// database keeps across pages, are not read). The file is only ever read,
// sharing read and write access with the browser.
//
// Pages hold their offset tables in the byte order the header's lorder
// names (big-endian on the Unix machines of the period); keys and records
// are little-endian everywhere.

// Which index a cache directory may hold: the program reads FAT.DB only;
// the console tool also reads index.db, the same database as the browser
// kept it on Unix, whose cache files lie in two-hex-digit subfolders.
enum class IndexNames : uint8_t { WindowsOnly, WindowsOrUnix };

// An index record as it lies on the page: the fields the program uses, with
// the texts pointing into the page buffer (an absent content type of a
// later format is a static empty text). Valid only during the consumer
// call.
struct IndexRecord {
  const uint8_t* bytes;  // the record itself
  uint32_t length;       // its extent on the page
  uint32_t version;      // the record format: 3, 4 or 5
  uint32_t lastModified;
  uint32_t lastAccessed;
  uint32_t expires;
  int32_t contentLength;
  const char* localFileName;  // NUL-terminated inside the extent
  const char* contentType;    // NUL-terminated inside the extent
};

// Called for every pair that passes the page tests, in file order; `url` is
// writable and NUL-terminated inside the page buffer. Answer false to stop
// the reading with -1.
using IndexConsumer = bool (*)(const IndexRecord& record, char* url, void* user);

// Header and record field offsets the reader uses.
namespace index_layout {
constexpr uint32_t kHeaderSize = 16;
constexpr uint8_t kMagic[4] = {0x00, 0x06, 0x15, 0x61};
constexpr uint32_t kByteOrder = 8;  // big-endian 1234 or 4321: the pages' order
constexpr uint32_t kPageSizeByte = 14;
constexpr uint32_t kKeyUrl = 8;
constexpr uint32_t kRecordVersion = 4;
constexpr uint32_t kRecordLastModified = 8;
constexpr uint32_t kRecordLastAccessed = 12;
constexpr uint32_t kRecordExpires = 16;
constexpr uint32_t kRecordContentLength = 20;
constexpr uint32_t kRecordFileNameLength = 29;
constexpr uint32_t kRecordFileName = 33;
constexpr uint32_t kRecordUnreadAfterFileName = 17;
}  // namespace index_layout

// An existing folder whose index opens and has the magic and a page size.
bool isValidCacheDirectory(const char* path, IndexNames names = IndexNames::WindowsOnly);

// 0 when the index was read (also when it held no usable entry),
// kNoValidCacheDirectory when there is no valid index or the directory
// cannot be listed, -1 when memory ran out or the consumer asked to stop.
// Only the directory's regular files count as cache files: an entry whose
// file is a folder, a device, a pipe or (on POSIX) a link is skipped as one
// whose file is missing.
MessageCode readCacheIndex(const char* directory, IndexConsumer consumer, void* user,
                           IndexNames names = IndexNames::WindowsOnly);

// Every pair that passes the page tests, in file order, whether or not its
// file exists: for a consumer that matches pairs against documents already
// loaded (each made from a listed file), which need not list the directory
// again. 0, kNoValidCacheDirectory when there is no valid index, -1 when
// memory ran out or the consumer asked to stop.
MessageCode readEveryIndexPair(const char* directory, IndexConsumer consumer, void* user,
                               IndexNames names = IndexNames::WindowsOnly);

// The same reading for a consumer whose work on a pair mostly does not
// depend on its file, while the directory is listed on a thread of its own:
// `make` is called for every pair that passes the page tests, in file
// order, before its file is looked up, and answers the file name to look up
// (a text that stays valid until `keep` is called for the pair), or null for
// a pair it did not take; false stops the reading with -1. `keep` is then called
// for each taken pair in the same order, `number` counting them from 0,
// with the file's name as the listing spells it (valid during the call),
// or null when its file is not listed; false stops with -1. After a stop
// `keep` may not have been called for every taken pair: the consumer
// releases what it made for the others. The results are those of
// readCacheIndex.
struct StagedIndexConsumer {
  bool (*make)(const IndexRecord& record, char* url, void* user, const char** fileName);
  bool (*keep)(int32_t number, const char* listedName, void* user);
};
MessageCode readCacheIndexStaged(const char* directory, const StagedIndexConsumer& consumer, void* user,
                                 IndexNames names = IndexNames::WindowsOnly);
// The same reading for a consumer that takes a part of the pairs: the
// directory is listed after the pages, for the files of the pairs taken
// alone (see wanted_cache_files.h), so that reading a large index part by
// part never holds the whole listing. The results are those of
// readCacheIndexStaged.
MessageCode readCacheIndexPart(const char* directory, const StagedIndexConsumer& consumer, void* user,
                               IndexNames names = IndexNames::WindowsOnly);

// Splits one record extent by the layout of its format version; false for a
// version it does not know, or when a length or text reaches outside the
// extent. Exposed for the tests and the fuzz target.
bool parseIndexRecord(const uint8_t* bytes, uint32_t length, IndexRecord* record);
