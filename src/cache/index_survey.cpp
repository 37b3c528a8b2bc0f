#include "cache/index_survey.h"

#include <stdint.h>

#include <new>

#include "base/grown_array.h"
#include "cache/hash_pages.h"
#include "cache/index_pages.h"

using index_pages::OpenedIndex;
using index_pages::Skipped;

namespace {

enum class PageKind : uint8_t { Unreached, Live, Bitmap };

// Every page's kind, found by following the chains from the buckets; the
// chains are read from the pages first, in one pass over the file.
class PageMap {
 public:
  ~PageMap() {
    delete[] links_;
    delete[] kinds_;
  }

  MessageCode build(const OpenedIndex& index, const HashLayout& layout) {
    layout_ = &layout;
    pageSize_ = index.pageSize;
    MessageCode result = index_pages::walkPages(index, *this);
    if (result != kSuccess) return result;
    kinds_ = new (std::nothrow) PageKind[count_ ? count_ : 1]();
    if (!kinds_) return kOutOfMemory;
    // A bucket's page lies at least as far into the file as its number.
    for (uint32_t bucket = 0; bucket <= layout.maxBucket && bucket < static_cast<uint32_t>(count_); ++bucket) {
      int64_t page = bucketPage(layout, bucket);
      // A chain is followed until it ends, leaves the file or comes back.
      bool insideItem = false;
      while (page >= layout.headerPages && page < count_ && kinds_[page] != PageKind::Live) {
        kinds_[page] = PageKind::Live;
        const Link& link = links_[page];
        if (link.part != BigItemPart::None && !insideItem) ++bigItems_;
        insideItem = link.part == BigItemPart::Inner;
        page = link.next;
      }
    }
    for (uint16_t address : layout.bitmaps) {
      int64_t page = address ? overflowPage(layout, address) : kNoPage;
      if (page >= layout.headerPages && page < count_ && kinds_[page] != PageKind::Live)
        kinds_[page] = PageKind::Bitmap;
    }
    return kSuccess;
  }

  // The pass that reads the chains.
  MessageCode operator()(uint8_t* page, uint32_t number) {
    if (!growArray(&links_, count_, &capacity_, static_cast<int32_t>(number) + 1)) return kOutOfMemory;
    while (count_ < static_cast<int32_t>(number)) links_[count_++] = Link{-1, BigItemPart::None};
    // A link that leaves the file ends the chain: the page numbers that
    // matter fit the count of pages.
    ChainLink link = chainLink(*layout_, page, pageSize_);
    int32_t next = link.next >= 0 && link.next < INT32_MAX ? static_cast<int32_t>(link.next) : -1;
    links_[count_++] = Link{next, link.part};
    return kSuccess;
  }

  // The big items the chains pass through.
  int64_t bigItems() const { return bigItems_; }

  PageKind kind(uint32_t page) const {
    return static_cast<int32_t>(page) < count_ ? kinds_[page] : PageKind::Unreached;
  }

 private:
  const HashLayout* layout_ = nullptr;
  uint32_t pageSize_ = 0;
  // A page's ChainLink in 8 bytes: a damaged index may have millions of
  // small pages.
  struct Link {
    int32_t next;  // -1 at a chain's end
    BigItemPart part;
  };
  Link* links_ = nullptr;
  int32_t count_ = 0;
  int64_t bigItems_ = 0;
  int32_t capacity_ = 0;
  PageKind* kinds_ = nullptr;
};

// The pairs of one page, counted and handed on with their place.
class SurveyedPairs {
 public:
  SurveyedPairs(FolderNames& listing, const SurveyConsumer& consumer, void* user, IndexFacts& facts)
      : listing_(listing), consumer_(consumer), user_(user), facts_(facts) {}

  void setPlace(PairPlace place) { place_ = place; }

  MessageCode take(const IndexRecord& record, char* url) {
    FolderNames::Lookup lookup = listing_.find(record.localFileName);
    if (lookup == FolderNames::Lookup::OutOfMemory) return kOutOfMemory;
    bool listed = lookup == FolderNames::Lookup::Found;
    if (place_ == PairPlace::Stale) {
      ++facts_.stalePairs;
    } else {
      ++facts_.entriesByVersion[record.version - 3];
      if (!listed) ++facts_.missingFiles;
      if (listed && record.contentLength > 0) facts_.totalSize += record.contentLength;
    }
    if (consumer_.pair && !consumer_.pair(record, url, place_, listed, user_)) return kOutOfMemory;
    return kSuccess;
  }

  // Big items are counted by the chains they lie on: the walk meets each
  // of their pages.
  void skipped(Skipped why) {
    if (place_ == PairPlace::Live && why == Skipped::Damaged) ++facts_.damagedRecords;
  }

  MessageCode pageDone() { return kSuccess; }

 private:
  FolderNames& listing_;
  const SurveyConsumer& consumer_;
  void* user_;
  IndexFacts& facts_;
  PairPlace place_ = PairPlace::Live;
};

// The pass that hands the pairs on: header and bitmap pages hold none.
struct PlacedPages {
  const PageMap* map;  // null: every page is live
  uint32_t headerPages;
  uint32_t pageSize;
  SurveyedPairs& pairs;

  MessageCode operator()(uint8_t* page, uint32_t number) {
    if (map) {
      if (number < headerPages) return kSuccess;
      PageKind kind = map->kind(number);
      if (kind == PageKind::Bitmap) return kSuccess;
      pairs.setPlace(kind == PageKind::Live ? PairPlace::Live : PairPlace::Stale);
    }
    return index_pages::walkPagePairs(page, pageSize, pairs);
  }
};

// The whole hash header; false when the file ends before it.
bool readHashHeader(const OpenedIndex& index, uint8_t* header) {
  return platform::seekFile(index.file, 0, platform::SeekFrom::Start) &&
         platform::readFile(index.file, header, kHashHeaderSize) == static_cast<int32_t>(kHashHeaderSize);
}

}  // namespace

MessageCode surveyCacheIndex(const char* directory, IndexNames names, const SurveyConsumer& consumer, void* user,
                             IndexFacts* facts) {
  *facts = IndexFacts();
  OpenedIndex index;
  MessageCode result = index_pages::openIndex(directory, names, &index);
  if (result != kSuccess) return result;
  facts->indexName = index.name;
  facts->pageSize = index.pageSize;
  facts->bigEndianPages = index.bigEndianPages;
  uint8_t header[kHashHeaderSize];
  HashLayout layout;
  facts->hashHeaderSound =
      readHashHeader(index, header) && readHashLayout(header, kHashHeaderSize, index.pageSize, &layout);
  if (consumer.opened) consumer.opened(*facts, user);
  PageMap* map = nullptr;
  if (facts->hashHeaderSound) {
    map = new (std::nothrow) PageMap;
    result = map ? map->build(index, layout) : kOutOfMemory;
    if (result == kSuccess) facts->bigItems = map->bigItems();
  }
  FolderNames* listing = result == kSuccess ? index_pages::listCacheFiles(directory, index, &result) : nullptr;
  if (result == kSuccess) {
    SurveyedPairs pairs(*listing, consumer, user, *facts);
    PlacedPages pages{map, layout.headerPages, index.pageSize, pairs};
    result = index_pages::walkPages(index, pages);
  }
  delete listing;
  delete map;
  platform::closeFile(index.file);
  return result;
}
