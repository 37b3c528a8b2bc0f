#pragma once
// What the index readers share: opening the index, listing the cache
// directory, and the walk over the pages and the pairs on them.
#include <stdint.h>
#include <string.h>

#include <new>

#include "base/message_code.h"
#include "cache/cache_index.h"
#include "cache/index_bytes.h"
#include "extract/folder_names.h"
#include "platform/platform.h"

namespace index_pages {

// An index opened for reading its pages.
struct OpenedIndex {
  platform::File* file = nullptr;
  const char* name = nullptr;  // "FAT.DB" or "index.db"
  uint32_t pageSize = 0;
  // The hash header's lorder says 4321: the pages' offset tables are
  // big-endian.
  bool bigEndianPages = false;
  uint8_t header[index_layout::kHeaderSize] = {};
};

// Opens the directory's index and reads its header: kSuccess, or
// kNoValidCacheDirectory (nothing left open).
MessageCode openIndex(const char* directory, IndexNames names, OpenedIndex* index);

// The cache files of the directory of an opened index (of index.db, also
// those in the two-hex-digit subfolders, as "0A/NAME"): its regular files
// only, so that a folder, a device, a pipe or (on POSIX) a link counts as a
// missing file. Null when the directory could not be listed, with
// kNoValidCacheDirectory in `failure` (a directory that cannot be listed
// holds no cache to show, whatever its index says), or when memory ran
// out, with -1.
// With a filter, only the names it keeps are held.
FolderNames* listCacheFiles(const char* directory, const OpenedIndex& index, MessageCode* failure,
                            const FolderNames::NameFilter* filter = nullptr);

// Why a pair of a page was not handed on.
enum class Skipped { Bookkeeping, BigItem, Damaged };

// What the content tests make of a pair: a bookkeeping key, a key or a
// record whose length field is not its extent, a key whose URL does not
// end inside it, or a record parseIndexRecord refuses are not entries.
enum class Checked { Sound, Bookkeeping, Damaged };

inline Checked checkPair(const uint8_t* key, uint32_t keyLength, const uint8_t* data, uint32_t recordLength,
                         IndexRecord* record) {
  using index_layout::kKeyUrl;
  if (keyLength >= 4 && memcmp(key, "INT_", 4) == 0) return Checked::Bookkeeping;
  if (keyLength < 4 || readLittle32(key) != keyLength || recordLength < 4 || readLittle32(data) != recordLength ||
      keyLength <= kKeyUrl || !memchr(key + kKeyUrl, 0, keyLength - kKeyUrl) ||
      !parseIndexRecord(data, recordLength, record)) {
    return Checked::Damaged;
  }
  return Checked::Sound;
}

// Hands every pair of one page that passes the tests to the handler's
// take(record, url), in the order of the page's offset table, and tells
// its skipped(why) of the others. Keys and data are packed from the end
// of the page downwards, so each pair's extent ends where the previous
// pair's data begins (the boundary). An offset test that fails ends the
// page; a content test that fails skips the pair. Stops at the handler's
// first answer other than 0; then its pageDone().
template <typename Handler>
MessageCode walkPagePairs(uint8_t* page, uint32_t pageSize, Handler& handler) {
  using namespace index_layout;
  int32_t n = static_cast<int16_t>(readLittle16(page));
  if (n < 0 || (n & 1)) handler.skipped(Skipped::Damaged);
  if (n <= 0 || (n & 1)) return kSuccess;
  uint32_t boundary = pageSize;
  for (int32_t i = 0; 2 * i < n; ++i) {
    // A damaged count may claim more pairs than the page can hold.
    uint32_t entry = 2 + 4 * static_cast<uint32_t>(i);
    if (entry + 4 > pageSize) {
      handler.skipped(Skipped::Damaged);
      break;
    }
    uint32_t k = readLittle16(page + entry);
    uint32_t d = readLittle16(page + entry + 2);
    // Data offsets below 4 are the library's markers: 0 links an overflow
    // page, 1 to 3 begin a big item.
    if (k < 4 || k >= boundary || d < 4 || d >= k) {
      if (d != 0) handler.skipped(d < 4 ? Skipped::BigItem : Skipped::Damaged);
      break;
    }
    uint32_t keyLength = boundary - k;
    uint32_t recordLength = k - d;
    boundary = d;
    IndexRecord record;
    Checked checked = checkPair(page + k, keyLength, page + d, recordLength, &record);
    if (checked != Checked::Sound) {
      handler.skipped(checked == Checked::Bookkeeping ? Skipped::Bookkeeping : Skipped::Damaged);
      continue;
    }
    MessageCode result = handler.take(record, reinterpret_cast<char*>(page + k + kKeyUrl));
    if (result != kSuccess) return result;
  }
  return handler.pageDone();
}

// Puts a big-endian page's offset table (the count, its entries and the
// two words after them) in little-endian order, in place: the library
// swaps only these words, keys and records are the browser's own bytes.
inline void orderOffsetTable(uint8_t* page, uint32_t pageSize) {
  int32_t n = static_cast<int16_t>(readBig16(page));
  uint32_t words = 1 + (n > 0 ? static_cast<uint32_t>(n) + 2 : 0);
  if (words > pageSize / 2) words = pageSize / 2;
  for (uint32_t i = 0; i < words; ++i) {
    uint8_t high = page[2 * i];
    page[2 * i] = page[2 * i + 1];
    page[2 * i + 1] = high;
  }
}

// Hands the pages after the header to visit(page, number), their offset
// tables in little-endian order, read many at a time (one call per page
// was most of the time the system took). A failed seek, or a page the file
// ends in, counts as the end of the file. Stops at the first answer other
// than 0.
template <typename Visitor>
MessageCode walkPages(const OpenedIndex& index, Visitor& visit) {
  constexpr uint32_t kBlockSize = 128 * 1024;
  const uint32_t pageSize = index.pageSize;
  uint32_t pagesPerBlock = pageSize < kBlockSize ? kBlockSize / pageSize : 1;
  uint32_t blockSize = pagesPerBlock * pageSize;
  uint8_t* block = new (std::nothrow) uint8_t[blockSize];
  if (!block) return kOutOfMemory;
  MessageCode result = kSuccess;
  uint32_t number = 1;
  bool more = platform::seekFile(index.file, pageSize, platform::SeekFrom::Start);
  while (more && result == kSuccess) {
    int32_t got = platform::readFile(index.file, block, static_cast<int32_t>(blockSize));
    if (got <= 0) break;
    more = static_cast<uint32_t>(got) == blockSize;
    uint32_t pages = static_cast<uint32_t>(got) / pageSize;
    for (uint32_t i = 0; i < pages && result == kSuccess; ++i, ++number) {
      uint8_t* page = block + i * pageSize;
      if (index.bigEndianPages) orderOffsetTable(page, pageSize);
      result = visit(page, number);
    }
  }
  delete[] block;
  return result;
}

}  // namespace index_pages
