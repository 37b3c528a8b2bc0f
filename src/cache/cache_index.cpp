#include "cache/cache_index.h"

#include <new>
#include <string.h>

#include "extract/file_helpers.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kPathCapacity = 260;

uint32_t readLittle32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t readLittle16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The directory's "FAT.DB", cut to the path capacity as every path is.
void indexPath(const char* directory, char* path) {
  copyBounded(path, directory, kPathCapacity);
  appendBackslash(path, kPathCapacity);
  size_t length = strlen(path);
  copyBounded(path + length, "FAT.DB", kPathCapacity - static_cast<int32_t>(length));
}

bool hasMagic(const uint8_t* header) { return memcmp(header, index_layout::kMagic, 4) == 0; }

// Opens the index and reads its header; null when it is not a valid index.
platform::File* openIndex(const char* directory, uint8_t* header) {
  char path[kPathCapacity];
  indexPath(directory, path);
  platform::File* file = platform::openForReading(path);
  if (!file) return nullptr;
  if (platform::readFile(file, header, index_layout::kHeaderSize) != static_cast<int32_t>(index_layout::kHeaderSize) ||
      !hasMagic(header)) {
    platform::closeFile(file);
    return nullptr;
  }
  return file;
}

// A length-prefixed text field at `offset`; false when the field, as its
// length says, does not fit in [offset, length). `next` is the offset after
// the field.
bool skipField(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t* next) {
  if (offset > length || length - offset < 4) return false;
  uint32_t size = readLittle32(bytes + offset);
  if (size > length - offset - 4) return false;
  *next = offset + 4 + size;
  return true;
}

// A NUL-terminated text field; its terminator must lie inside the field and
// the field inside the extent. A length of 0 is the browser's absent text,
// which reads as empty.
const char* textField(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t* next) {
  if (!skipField(bytes, length, offset, next)) return nullptr;
  uint32_t size = *next - offset - 4;
  const uint8_t* text = bytes + offset + 4;
  if (size == 0) return "";
  if (!memchr(text, 0, size)) return nullptr;
  return reinterpret_cast<const char*>(text);
}

bool inListing(const ItemArray& listing, const char* name) {
  int32_t index;
  return listing.findKey(name, &index);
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
  uint32_t offset;
  record->localFileName = textField(bytes, length, kRecordFileNameLength, &offset);
  if (!record->localFileName) return false;
  // 17 bytes nobody reads, then the fields A and B, four more bytes, field C.
  offset += 17;
  if (!skipField(bytes, length, offset, &offset)) return false;
  if (!skipField(bytes, length, offset, &offset)) return false;
  offset += 4;
  if (!skipField(bytes, length, offset, &offset)) return false;
  record->contentType = textField(bytes, length, offset, &offset);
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

  // Pages must be large enough for an offset table and small enough for its
  // 16-bit offsets.
  uint32_t pageSize = static_cast<uint32_t>(header[index_layout::kPageSizeByte]) * 256;
  if (pageSize == 0) {
    platform::closeFile(file);
    return kNoValidCacheDirectory;
  }

  char pattern[kPathCapacity];
  copyBounded(pattern, directory, kPathCapacity);
  appendBackslash(pattern, kPathCapacity);
  size_t patternLength = strlen(pattern);
  copyBounded(pattern + patternLength, "*.*", kPathCapacity - static_cast<int32_t>(patternLength));
  ItemArray* listing = listFolder(pattern, platform::kAttributeDirectory);
  if (!listing) {
    platform::closeFile(file);
    return kOutOfMemory;
  }

  uint8_t* page = new (std::nothrow) uint8_t[pageSize];
  if (!page || !platform::seekFile(file, pageSize, platform::SeekFrom::Start)) {
    delete[] page;
    delete listing;
    platform::closeFile(file);
    return kOutOfMemory;
  }

  MessageCode result = kSuccess;
  while (result == kSuccess) {
    if (platform::readFile(file, page, static_cast<int32_t>(pageSize)) != static_cast<int32_t>(pageSize)) break;
    int32_t n = static_cast<int16_t>(readLittle16(page));
    if (n <= 0 || (n & 1)) continue;
    uint32_t boundary = pageSize;
    for (int32_t i = 0; 2 * i < n && result == kSuccess; ++i) {
      // The offset table may claim more pairs than the page can hold.
      uint32_t entry = 2 + 4 * static_cast<uint32_t>(i);
      if (entry + 4 > pageSize) break;
      uint32_t k = readLittle16(page + entry);
      uint32_t d = readLittle16(page + entry + 2);
      if (k < 4 || k >= boundary || d < 4 || d >= k) break;
      uint32_t keyLength = boundary - k;
      uint32_t recordLength = k - d;
      boundary = d;
      const uint8_t* key = page + k;
      if (keyLength < 4 || memcmp(key, "INT_", 4) == 0) continue;
      if (readLittle32(key) != keyLength) continue;
      if (recordLength < 4 || readLittle32(page + d) != recordLength) continue;
      if (keyLength <= index_layout::kKeyUrl || !memchr(key + index_layout::kKeyUrl, 0, keyLength - index_layout::kKeyUrl))
        continue;
      IndexRecord record;
      if (!parseIndexRecord(page + d, recordLength, &record)) continue;
      if (!inListing(*listing, record.localFileName)) continue;
      char* url = reinterpret_cast<char*>(page + k + index_layout::kKeyUrl);
      if (!consumer(record, url, user)) result = kOutOfMemory;
    }
  }

  delete[] page;
  delete listing;
  platform::closeFile(file);
  return result;
}
