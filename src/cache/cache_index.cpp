#include "cache/cache_index.h"

#include <string.h>

#include <new>

#include "extract/file_helpers.h"
#include "extract/folder_names.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kPathCapacity = 260;

uint32_t readLittle32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t readLittle16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A name in the directory (a missing backslash added), cut to the path
// capacity as every path is.
void pathInDirectory(const char* directory, const char* name, char* path) {
  copyBounded(path, directory, kPathCapacity);
  appendBackslash(path, kPathCapacity);
  size_t length = strlen(path);
  copyBounded(path + length, name, kPathCapacity - static_cast<int32_t>(length));
}

bool hasMagic(const uint8_t* header) { return memcmp(header, index_layout::kMagic, 4) == 0; }

// Opens the index and reads its header; null when it is not a valid index.
platform::File* openIndex(const char* directory, uint8_t* header) {
  char path[kPathCapacity];
  pathInDirectory(directory, "FAT.DB", path);
  platform::File* file = platform::openForReading(path);
  if (!file) return nullptr;
  if (platform::readFile(file, header, index_layout::kHeaderSize) != static_cast<int32_t>(index_layout::kHeaderSize) ||
      !hasMagic(header)) {
    platform::closeFile(file);
    return nullptr;
  }
  return file;
}

// Steps over a length-prefixed field at `offset`; false when the field, as
// its length says, does not fit in the extent [0, length). `next` is the
// offset after the field.
bool skipField(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t* next) {
  if (offset > length || length - offset < 4) return false;
  uint32_t size = readLittle32(bytes + offset);
  if (size > length - offset - 4) return false;
  *next = offset + 4 + size;
  return true;
}

// A NUL-terminated text at `offset`; null unless it ends inside the extent.
const char* textAt(const uint8_t* bytes, uint32_t length, uint32_t offset) {
  if (offset >= length || !memchr(bytes + offset, 0, length - offset)) return nullptr;
  return reinterpret_cast<const char*>(bytes + offset);
}

// Pairs that passed the page tests, waiting for their file names to be
// looked up: the lookups of a batch wait on memory together.
struct PendingPairs {
  static constexpr int32_t kCapacity = 32;
  IndexRecord records[kCapacity];
  char* urls[kCapacity];
  int32_t count = 0;
};

// Hands the pending pairs whose files are listed to the consumer, in order.
MessageCode handOn(PendingPairs& pending, FolderNames& listing, IndexConsumer consumer, void* user) {
  int32_t count = pending.count;
  pending.count = 0;
  for (int32_t i = 0; i < count; ++i) {
    FolderNames::Lookup lookup = listing.find(pending.records[i].localFileName);
    if (lookup == FolderNames::Lookup::OutOfMemory) return kOutOfMemory;
    if (lookup == FolderNames::Lookup::Absent) continue;
    if (!consumer(pending.records[i], pending.urls[i], user)) return kOutOfMemory;
  }
  return kSuccess;
}

// Hands on the pairs of one page in the order of its offset table. Keys and
// data are packed from the end of the page downwards, so each pair's extent
// ends where the previous pair's data begins (the boundary). An offset test
// that fails ends the page; a content test that fails skips the pair.
// -1 when the consumer asked to stop or memory ran out.
MessageCode readPagePairs(uint8_t* page, uint32_t pageSize, FolderNames& listing, IndexConsumer consumer, void* user) {
  using namespace index_layout;
  PendingPairs pending;
  int32_t n = static_cast<int16_t>(readLittle16(page));
  if (n <= 0 || (n & 1)) return kSuccess;
  uint32_t boundary = pageSize;
  for (int32_t i = 0; 2 * i < n; ++i) {
    // A damaged count may claim more pairs than the page can hold.
    uint32_t entry = 2 + 4 * static_cast<uint32_t>(i);
    if (entry + 4 > pageSize) break;
    uint32_t k = readLittle16(page + entry);
    uint32_t d = readLittle16(page + entry + 2);
    // Offsets below 4 are the library's markers for overflow pages and big
    // items.
    if (k < 4 || k >= boundary || d < 4 || d >= k) break;
    uint32_t keyLength = boundary - k;
    uint32_t recordLength = k - d;
    boundary = d;
    const uint8_t* key = page + k;
    if (keyLength < 4 || memcmp(key, "INT_", 4) == 0) continue;
    if (readLittle32(key) != keyLength) continue;
    if (recordLength < 4 || readLittle32(page + d) != recordLength) continue;
    if (keyLength <= kKeyUrl || !memchr(key + kKeyUrl, 0, keyLength - kKeyUrl)) continue;
    IndexRecord& record = pending.records[pending.count];
    if (!parseIndexRecord(page + d, recordLength, &record)) continue;
    listing.prefetch(record.localFileName);
    pending.urls[pending.count++] = reinterpret_cast<char*>(page + k + kKeyUrl);
    if (pending.count == PendingPairs::kCapacity) {
      MessageCode result = handOn(pending, listing, consumer, user);
      if (result != kSuccess) return result;
    }
  }
  return handOn(pending, listing, consumer, user);
}

}  // namespace

bool parseIndexRecord(const uint8_t* bytes, uint32_t length, IndexRecord* record) {
  using namespace index_layout;
  if (length < kRecordFileName) return false;
  record->bytes = bytes;
  record->length = length;
  record->lastModified = readLittle32(bytes + kRecordLastModified);
  record->lastAccessed = readLittle32(bytes + kRecordLastAccessed);
  record->expires = readLittle32(bytes + kRecordExpires);
  record->contentLength = static_cast<int32_t>(readLittle32(bytes + kRecordContentLength));
  record->localFileName = textAt(bytes, length, kRecordFileName);
  if (!record->localFileName) return false;
  // After the file name: 17 bytes nobody reads, the fields A and B, four
  // more bytes, the field C; then the content type's length D, which is not
  // read: the type is the NUL-terminated text behind it.
  uint32_t offset;
  if (!skipField(bytes, length, kRecordFileNameLength, &offset)) return false;
  offset += kRecordUnreadAfterFileName;
  if (!skipField(bytes, length, offset, &offset)) return false;
  if (!skipField(bytes, length, offset, &offset)) return false;
  offset += 4;
  if (!skipField(bytes, length, offset, &offset)) return false;
  if (offset > length || length - offset < 4) return false;
  record->contentType = textAt(bytes, length, offset + 4);
  return record->contentType != nullptr;
}

bool isValidCacheDirectory(const char* path) {
  if (!path || !*path || !isFolder(path)) return false;
  uint8_t header[index_layout::kHeaderSize];
  platform::File* file = openIndex(path, header);
  if (!file) return false;
  platform::closeFile(file);
  return true;
}

MessageCode readCacheIndex(const char* directory, IndexConsumer consumer, void* user) {
  if (!directory || !*directory) return kNoValidCacheDirectory;
  uint8_t header[index_layout::kHeaderSize];
  platform::File* file = openIndex(directory, header);
  if (!file) return kNoValidCacheDirectory;

  // Only byte 14 of the page size counts; a 0 there gives pages of no size,
  // which no index has.
  uint32_t pageSize = static_cast<uint32_t>(header[index_layout::kPageSizeByte]) * 256;
  if (pageSize == 0) {
    platform::closeFile(file);
    return kNoValidCacheDirectory;
  }

  char pattern[kPathCapacity];
  pathInDirectory(directory, "*.*", pattern);
  // The listing is looked up for every entry: a block of names rather than
  // a name set, which costs an object per name and a sort up front.
  FolderNames* listing = FolderNames::list(pattern, platform::kAttributeDirectory);
  uint8_t* page = listing ? new (std::nothrow) uint8_t[pageSize] : nullptr;
  if (!page) {
    delete listing;
    platform::closeFile(file);
    return kOutOfMemory;
  }

  // Page 0 holds the header. A failed seek reads as the end of the file.
  MessageCode result = kSuccess;
  bool positioned = platform::seekFile(file, pageSize, platform::SeekFrom::Start);
  while (positioned && result == kSuccess) {
    if (platform::readFile(file, page, static_cast<int32_t>(pageSize)) != static_cast<int32_t>(pageSize)) break;
    result = readPagePairs(page, pageSize, *listing, consumer, user);
  }

  delete[] page;
  delete listing;
  platform::closeFile(file);
  return result;
}
