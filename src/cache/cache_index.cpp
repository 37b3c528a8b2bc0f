#include "cache/cache_index.h"

#include <string.h>

#include <new>

#include "base/grown_array.h"
#include "cache/index_pages.h"
#include "cache/wanted_cache_files.h"
#include "extract/file_helpers.h"
#include "extract/folder_names.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

using index_pages::OpenedIndex;
using index_pages::Skipped;

namespace {

constexpr int32_t kPathCapacity = 260;

// A name in the directory (a missing backslash added), cut to the path
// capacity as every path is.
void pathInDirectory(const char* directory, const char* name, char* path) {
  copyBounded(path, directory, kPathCapacity);
  appendBackslash(path, kPathCapacity);
  size_t length = strlen(path);
  copyBounded(path + length, name, kPathCapacity - static_cast<int32_t>(length));
}

bool hasMagic(const uint8_t* header) { return memcmp(header, index_layout::kMagic, 4) == 0; }

// Opens the named index in the directory and reads its header; null when
// it is not a valid index. Only a regular file opens: a pipe named FAT.DB
// would wait for a writer.
platform::File* openIndexFile(const char* directory, const char* name, uint8_t* header) {
  char path[kPathCapacity];
  pathInDirectory(directory, name, path);
  platform::File* file = platform::openForReading(path);
  if (!file) return nullptr;
  if (platform::readFile(file, header, index_layout::kHeaderSize) != static_cast<int32_t>(index_layout::kHeaderSize) ||
      !hasMagic(header)) {
    platform::closeFile(file);
    return nullptr;
  }
  return file;
}

const char kWindowsIndex[] = "FAT.DB";
const char kUnixIndex[] = "index.db";

// The Unix browser's cache subfolders: two hex digits.
bool isCacheSubfolder(const char* name) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  return hex(name[0]) && hex(name[1]) && name[2] == 0;
}

}  // namespace

MessageCode index_pages::openIndex(const char* directory, IndexNames names, OpenedIndex* index) {
  if (!directory || !*directory) return kNoValidCacheDirectory;
  index->name = kWindowsIndex;
  index->file = openIndexFile(directory, kWindowsIndex, index->header);
  if (!index->file && names == IndexNames::WindowsOrUnix) {
    index->name = kUnixIndex;
    index->file = openIndexFile(directory, kUnixIndex, index->header);
  }
  if (!index->file) return kNoValidCacheDirectory;
  // Only byte 14 of the page size counts; a 0 there gives pages of no size,
  // which no index has.
  index->pageSize = static_cast<uint32_t>(index->header[index_layout::kPageSizeByte]) * 256;
  if (index->pageSize == 0) {
    platform::closeFile(index->file);
    index->file = nullptr;
    return kNoValidCacheDirectory;
  }
  index->bigEndianPages = readBig32(index->header + index_layout::kByteOrder) == 4321;
  return kSuccess;
}

FolderNames* index_pages::listCacheFiles(const char* directory, const OpenedIndex& index, MessageCode* failure,
                                         const FolderNames::NameFilter* filter) {
  bool unlisted = false;
  FolderNames* names;
  if (index.name == kUnixIndex) {
    names = FolderNames::listTwoLevels(directory, isCacheSubfolder, &unlisted, filter);
  } else {
    char pattern[kPathCapacity];
    pathInDirectory(directory, "*.*", pattern);
    // The listing is looked up for every entry: a block of names rather than
    // a name set, which costs an object per name and a sort up front.
    names = FolderNames::list(pattern, platform::kAttributeDirectory | platform::kAttributeDevice, &unlisted, filter);
  }
  *failure = names ? kSuccess : unlisted ? kNoValidCacheDirectory : kOutOfMemory;
  return names;
}

namespace {

// The pairs of every page, for a handler of walkPagePairs.
template <typename Handler>
struct EveryPage {
  Handler& handler;
  uint32_t pageSize;
  MessageCode operator()(uint8_t* page, uint32_t) { return index_pages::walkPagePairs(page, pageSize, handler); }
};

template <typename Handler>
MessageCode walkEveryPage(const OpenedIndex& index, Handler& handler) {
  EveryPage<Handler> visit{handler, index.pageSize};
  return index_pages::walkPages(index, visit);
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

  void skipped(Skipped) {}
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

// Every pair, for the consumer, files or not.
class EveryPair {
 public:
  EveryPair(IndexConsumer consumer, void* user) : consumer_(consumer), user_(user) {}
  MessageCode take(const IndexRecord& record, char* url) {
    return consumer_(record, url, user_) ? kSuccess : kOutOfMemory;
  }
  void skipped(Skipped) {}
  MessageCode pageDone() { return kSuccess; }

 private:
  IndexConsumer consumer_;
  void* user_;
};

// What the listing thread is given and hands back.
struct FolderListing {
  const char* directory;
  const OpenedIndex* index;
  FolderNames* names = nullptr;
  MessageCode failure = kSuccess;
};

uint32_t listFolderNames(void* user) {
  FolderListing* listing = static_cast<FolderListing*>(user);
  listing->names = index_pages::listCacheFiles(listing->directory, *listing->index, &listing->failure);
  return 0;
}

// The pairs a staged consumer made, with the file names to look up once the
// listing is there.
class MadePairs {
 public:
  MadePairs(const StagedIndexConsumer& consumer, void* user) : consumer_(consumer), user_(user) {}
  ~MadePairs() { delete[] fileNames_; }

  MessageCode take(const IndexRecord& record, char* url) {
    ++seen_;
    const char* fileName = nullptr;
    if (!consumer_.make(record, url, user_, &fileName)) return kOutOfMemory;
    if (!fileName) return kSuccess;
    if (!growArray(&fileNames_, count_, &capacity_, count_ + 1)) return kOutOfMemory;
    fileNames_[count_++] = fileName;
    return kSuccess;
  }
  void skipped(Skipped) {}
  MessageCode pageDone() { return kSuccess; }

  const char* const* fileNames() const { return fileNames_; }
  int32_t count() const { return count_; }
  int32_t seen() const { return seen_; }

  // Hands each made pair on in the order made, with its file's name as
  // listed (null when it is not); the file names are asked for ahead, as
  // the lookups are.
  MessageCode keepAll(FolderNames& listing) {
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < count_ && i < kAhead; ++i) listing.prefetch(fileNames_[i]);
    for (int32_t i = 0; i < count_; ++i) {
      if (i + kAhead < count_) listing.prefetch(fileNames_[i + kAhead]);
      const char* listedName;
      FolderNames::Lookup lookup = listing.find(fileNames_[i], &listedName);
      if (lookup == FolderNames::Lookup::OutOfMemory) return kOutOfMemory;
      if (!consumer_.keep(i, listedName, user_)) return kOutOfMemory;
    }
    return kSuccess;
  }

 private:
  const StagedIndexConsumer& consumer_;
  void* user_;
  const char** fileNames_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t seen_ = 0;  // every pair, taken or not
};

}  // namespace

bool isValidCacheDirectory(const char* path, IndexNames names) {
  if (!path || !*path || !isFolder(path)) return false;
  OpenedIndex index;
  if (index_pages::openIndex(path, names, &index) != kSuccess) return false;
  platform::closeFile(index.file);
  return true;
}

MessageCode readCacheIndex(const char* directory, IndexConsumer consumer, void* user, IndexNames names) {
  OpenedIndex index;
  MessageCode result = index_pages::openIndex(directory, names, &index);
  if (result != kSuccess) return result;
  FolderNames* listing = index_pages::listCacheFiles(directory, index, &result);
  if (listing) {
    ListedPairs pairs(*listing, consumer, user);
    result = walkEveryPage(index, pairs);
  }
  delete listing;
  platform::closeFile(index.file);
  return result;
}

MessageCode readEveryIndexPair(const char* directory, IndexConsumer consumer, void* user, IndexNames names) {
  OpenedIndex index;
  MessageCode result = index_pages::openIndex(directory, names, &index);
  if (result != kSuccess) return result;
  EveryPair pairs(consumer, user);
  result = walkEveryPage(index, pairs);
  platform::closeFile(index.file);
  return result;
}

MessageCode readCacheIndexStaged(const char* directory, const StagedIndexConsumer& consumer, void* user,
                                 IndexNames names) {
  OpenedIndex index;
  MessageCode result = index_pages::openIndex(directory, names, &index);
  if (result != kSuccess) return result;
  FolderListing* listing = new (std::nothrow) FolderListing{directory, &index};
  if (!listing) {
    platform::closeFile(index.file);
    return kOutOfMemory;
  }
  // Without a thread of its own the folder is listed first.
  platform::Thread* lister = platform::startThread(listFolderNames, listing);
  if (!lister) listFolderNames(listing);
  MadePairs pairs(consumer, user);
  result = walkEveryPage(index, pairs);
  platform::closeFile(index.file);
  if (lister) {
    platform::waitForThread(lister);
    platform::closeThread(lister);
  }
  // What was made before a stop is kept as a reading pair by pair would
  // have kept it before stopping there.
  MessageCode kept = listing->names ? pairs.keepAll(*listing->names) : listing->failure;
  if (result == kSuccess || !listing->names) result = kept;
  delete listing->names;
  delete listing;
  return result;
}

MessageCode readCacheIndexPart(const char* directory, const StagedIndexConsumer& consumer, void* user,
                               IndexNames names) {
  OpenedIndex index;
  MessageCode result = index_pages::openIndex(directory, names, &index);
  if (result != kSuccess) return result;
  MadePairs pairs(consumer, user);
  result = walkEveryPage(index, pairs);
  platform::closeFile(index.file);
  // The index's name is all the listing asks of it.
  MessageCode listed = kSuccess;
  // A part of a quarter of the index or more: listing the folder once
  // costs less than a question per file.
  const bool perFile = pairs.count() < pairs.seen() / 4;
  FolderNames* listing = listWantedCacheFiles(directory, index, pairs.fileNames(), pairs.count(), perFile, &listed);
  MessageCode kept = listing ? pairs.keepAll(*listing) : listed;
  if (result == kSuccess || !listing) result = kept;
  delete listing;
  return result;
}
