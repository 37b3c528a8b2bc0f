#include "cache/cache_index.h"

#include <string.h>

#include <new>

#include "base/grown_array.h"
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

// Hands every pair of one page that passes the tests to the handler, in the
// order of the page's offset table. Keys and data are packed from the end of
// the page downwards, so each pair's extent ends where the previous pair's
// data begins (the boundary). An offset test that fails ends the page; a
// content test that fails skips the pair. Stops at the handler's first
// answer other than 0.
template <typename Handler>
MessageCode walkPagePairs(uint8_t* page, uint32_t pageSize, Handler& handler) {
  using namespace index_layout;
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
    IndexRecord record;
    if (!parseIndexRecord(page + d, recordLength, &record)) continue;
    MessageCode result = handler.take(record, reinterpret_cast<char*>(page + k + kKeyUrl));
    if (result != kSuccess) return result;
  }
  return handler.pageDone();
}

// Walks the pages after the header, read many at a time (one call per
// page was most of the time the system took). A failed seek, or a page the
// file ends in, counts as the end of the file.
template <typename Handler>
MessageCode walkPages(platform::File* file, uint32_t pageSize, Handler& handler) {
  constexpr uint32_t kBlockSize = 128 * 1024;
  uint32_t pagesPerBlock = pageSize < kBlockSize ? kBlockSize / pageSize : 1;
  uint32_t blockSize = pagesPerBlock * pageSize;
  uint8_t* block = new (std::nothrow) uint8_t[blockSize];
  if (!block) return kOutOfMemory;
  MessageCode result = kSuccess;
  bool more = platform::seekFile(file, pageSize, platform::SeekFrom::Start);
  while (more && result == kSuccess) {
    int32_t got = platform::readFile(file, block, static_cast<int32_t>(blockSize));
    if (got <= 0) break;
    more = static_cast<uint32_t>(got) == blockSize;
    uint32_t pages = static_cast<uint32_t>(got) / pageSize;
    for (uint32_t i = 0; i < pages && result == kSuccess; ++i) {
      result = walkPagePairs(block + i * pageSize, pageSize, handler);
    }
  }
  delete[] block;
  return result;
}

// The pairs of a page whose files are listed, for the consumer. The lookups
// of a page wait on memory together: the pairs are held back until the page
// is done, or a batch is full.
class ListedPairs {
 public:
  ListedPairs(FolderNames& listing, IndexConsumer consumer, void* user)
      : listing_(listing), consumer_(consumer), user_(user) {}

  MessageCode take(const IndexRecord& record, char* url) {
    listing_.prefetch(record.localFileName);
    records_[count_] = record;
    urls_[count_++] = url;
    return count_ == kCapacity ? pageDone() : kSuccess;
  }

  MessageCode pageDone() {
    int32_t count = count_;
    count_ = 0;
    for (int32_t i = 0; i < count; ++i) {
      FolderNames::Lookup lookup = listing_.find(records_[i].localFileName);
      if (lookup == FolderNames::Lookup::OutOfMemory) return kOutOfMemory;
      if (lookup == FolderNames::Lookup::Absent) continue;
      if (!consumer_(records_[i], urls_[i], user_)) return kOutOfMemory;
    }
    return kSuccess;
  }

 private:
  static constexpr int32_t kCapacity = 32;
  FolderNames& listing_;
  IndexConsumer consumer_;
  void* user_;
  IndexRecord records_[kCapacity];
  char* urls_[kCapacity];
  int32_t count_ = 0;
};

// What the listing thread hands back.
struct FolderListing {
  char pattern[kPathCapacity];
  FolderNames* names = nullptr;
};

uint32_t listFolderNames(void* user) {
  FolderListing* listing = static_cast<FolderListing*>(user);
  listing->names = FolderNames::list(listing->pattern, platform::kAttributeDirectory);
  return 0;
}

// The pairs a staged consumer made, with the file names to look up once the
// listing is there.
class MadePairs {
 public:
  MadePairs(const StagedIndexConsumer& consumer, void* user) : consumer_(consumer), user_(user) {}
  ~MadePairs() { delete[] fileNames_; }

  MessageCode take(const IndexRecord& record, char* url) {
    const char* fileName = nullptr;
    if (!consumer_.make(record, url, user_, &fileName)) return kOutOfMemory;
    if (!fileName) return kSuccess;
    if (!growArray(&fileNames_, count_, &capacity_, count_ + 1)) return kOutOfMemory;
    fileNames_[count_++] = fileName;
    return kSuccess;
  }
  MessageCode pageDone() { return kSuccess; }

  // Hands each made pair on in the order made, with whether its file is
  // listed; the file names are asked for ahead, as the lookups are.
  MessageCode keepAll(FolderNames& listing) {
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < count_ && i < kAhead; ++i) listing.prefetch(fileNames_[i]);
    for (int32_t i = 0; i < count_; ++i) {
      if (i + kAhead < count_) listing.prefetch(fileNames_[i + kAhead]);
      FolderNames::Lookup lookup = listing.find(fileNames_[i]);
      if (lookup == FolderNames::Lookup::OutOfMemory) return kOutOfMemory;
      if (!consumer_.keep(i, lookup == FolderNames::Lookup::Found, user_)) return kOutOfMemory;
    }
    return kSuccess;
  }

 private:
  const StagedIndexConsumer& consumer_;
  void* user_;
  const char** fileNames_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

// Opens the index of the directory for reading its pages; kSuccess with the
// file and the page size, or kNoValidCacheDirectory.
MessageCode openPages(const char* directory, platform::File** file, uint32_t* pageSize) {
  if (!directory || !*directory) return kNoValidCacheDirectory;
  uint8_t header[index_layout::kHeaderSize];
  *file = openIndex(directory, header);
  if (!*file) return kNoValidCacheDirectory;
  // Only byte 14 of the page size counts; a 0 there gives pages of no size,
  // which no index has.
  *pageSize = static_cast<uint32_t>(header[index_layout::kPageSizeByte]) * 256;
  if (*pageSize == 0) {
    platform::closeFile(*file);
    return kNoValidCacheDirectory;
  }
  return kSuccess;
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
  platform::File* file;
  uint32_t pageSize;
  MessageCode result = openPages(directory, &file, &pageSize);
  if (result != kSuccess) return result;
  char pattern[kPathCapacity];
  pathInDirectory(directory, "*.*", pattern);
  // The listing is looked up for every entry: a block of names rather than
  // a name set, which costs an object per name and a sort up front.
  FolderNames* listing = FolderNames::list(pattern, platform::kAttributeDirectory);
  if (listing) {
    ListedPairs pairs(*listing, consumer, user);
    result = walkPages(file, pageSize, pairs);
  } else {
    result = kOutOfMemory;
  }
  delete listing;
  platform::closeFile(file);
  return result;
}

MessageCode readCacheIndexStaged(const char* directory, const StagedIndexConsumer& consumer, void* user) {
  platform::File* file;
  uint32_t pageSize;
  MessageCode result = openPages(directory, &file, &pageSize);
  if (result != kSuccess) return result;
  FolderListing* listing = new (std::nothrow) FolderListing;
  if (!listing) {
    platform::closeFile(file);
    return kOutOfMemory;
  }
  pathInDirectory(directory, "*.*", listing->pattern);
  // Without a thread of its own the folder is listed first.
  platform::Thread* lister = platform::startThread(listFolderNames, listing);
  if (!lister) listFolderNames(listing);
  MadePairs pairs(consumer, user);
  result = walkPages(file, pageSize, pairs);
  platform::closeFile(file);
  if (lister) {
    platform::waitForThread(lister);
    platform::closeThread(lister);
  }
  // What was made before a stop is kept as a reading pair by pair would
  // have kept it before stopping there.
  MessageCode kept = listing->names ? pairs.keepAll(*listing->names) : kOutOfMemory;
  if (result == kSuccess) result = kept;
  delete listing->names;
  delete listing;
  return result;
}
