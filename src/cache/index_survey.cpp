#include "cache/index_survey.h"

#include <stdint.h>
#include <string.h>

#include <new>

#include "base/byte_buffer.h"
#include "base/grown_array.h"
#include "cache/hash_pages.h"
#include "cache/index_pages.h"
#include "cache/leftover_records.h"
#include "cache/record_codings.h"

using index_pages::OpenedIndex;
using index_pages::Skipped;

namespace {

// Live pages, among them the first pages of big items whose chains stay in
// the file and do not come back, and of those whose chains do not.
enum class PageKind : uint8_t { Unreached, Live, BigItem, DamagedBigItem, Bitmap };

// Far beyond any pair the browser writes (its records are at most 10,000
// bytes); a longer big item counts as damaged.
constexpr int32_t kMaxBigItem = 16 * 1024 * 1024;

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
      int64_t itemPage = kNoPage;
      while (page >= layout.headerPages && page < count_ && kinds_[page] == PageKind::Unreached) {
        kinds_[page] = PageKind::Live;
        const Link& link = links_[page];
        if (link.part != BigItemPart::None && !insideItem) {
          ++bigItems_;
          itemPage = page;
          kinds_[page] = PageKind::BigItem;
        }
        insideItem = link.part == BigItemPart::Inner;
        page = link.next;
      }
      // The chain ended inside a big item.
      if (insideItem) kinds_[itemPage] = PageKind::DamagedBigItem;
    }
    for (uint16_t address : layout.bitmaps) {
      int64_t page = address ? overflowPage(layout, address) : kNoPage;
      if (page >= layout.headerPages && page < count_ && kinds_[page] == PageKind::Unreached)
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

  int32_t pageCount() const { return count_; }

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
  void setPage(const uint8_t* page, uint32_t number) {
    page_ = page;
    pageNumber_ = number;
  }

  MessageCode take(const IndexRecord& record, char* url, bool bigItem = false) {
    const char* listedName;
    FolderNames::Lookup lookup = listing_.find(record.localFileName, &listedName);
    if (lookup == FolderNames::Lookup::OutOfMemory) return kOutOfMemory;
    bool listed = lookup == FolderNames::Lookup::Found;
    if (place_ == PairPlace::Stale) {
      ++facts_.stalePairs;
    } else {
      ++facts_.entriesByVersion[record.version - 3];
      if (!listed) ++facts_.missingFiles;
      RecordCodings codings;
      if (listed && readRecordCodings(record, &codings) && codings.incomplete) ++facts_.incompleteFiles;
      if (listed && record.contentLength > 0) facts_.totalSize += record.contentLength;
    }
    if (consumer_.pair && !consumer_.pair(record, url, place_, listedName, bigItem, user_)) return kOutOfMemory;
    if (place_ == PairPlace::Stale && consumer_.stale) {
      StaleSpot spot{StaleSpot::FreedPage, pageNumber_, static_cast<uint32_t>(record.bytes - page_)};
      if (!consumer_.stale(record, url, spot, listedName, user_)) return kOutOfMemory;
    }
    return kSuccess;
  }

  // The records left inside a live page of ordinary pairs.
  MessageCode leftovers(const uint8_t* page, uint32_t pageSize, bool bigEndian) {
    if (findLeftoverRecords(page, pageSize, bigEndian, tellLeftover, this)) return kSuccess;
    return kOutOfMemory;
  }

  // The pages of a big item, which the walk meets one by one, are read as
  // the item on its first page.
  void skipped(Skipped why) {
    if (place_ == PairPlace::Live && why == Skipped::Damaged) ++facts_.damagedRecords;
  }

  MessageCode pageDone() { return kSuccess; }

 private:
  static bool tellLeftover(const LeftoverRecord& leftover, void* user) {
    SurveyedPairs& self = *static_cast<SurveyedPairs*>(user);
    ++self.facts_.leftoverRecords;
    if (!self.consumer_.stale) return true;
    StaleSpot spot{leftover.spot == LeftoverSpot::FreeGap ? StaleSpot::FreeGap : StaleSpot::SlotPastCount,
                   self.pageNumber_, leftover.offset};
    const char* listedName;
    if (self.listing_.find(leftover.record.localFileName, &listedName) == FolderNames::Lookup::OutOfMemory) return false;
    return self.consumer_.stale(leftover.record, leftover.url, spot, listedName, self.user_);
  }

  FolderNames& listing_;
  const SurveyConsumer& consumer_;
  void* user_;
  IndexFacts& facts_;
  PairPlace place_ = PairPlace::Live;
  const uint8_t* page_ = nullptr;
  uint32_t pageNumber_ = 0;
};

// A big item's key and data, put together from the pages of its chain.
class BigItemReader {
 public:
  BigItemReader(const OpenedIndex& index, const HashLayout& layout) : index_(index), layout_(layout) {}
  ~BigItemReader() { delete[] page_; }

  enum class Outcome { Read, Damaged, OutOfMemory };

  // Reads the item that begins on `first`, following its chain through at
  // most `pageCount` pages inside the file. The walk's place in the file
  // is put back afterwards; false in `placeKept` when it could not be.
  Outcome read(const uint8_t* first, int32_t pageCount, bool* placeKept) {
    *placeKept = true;
    key_.clear();
    data_.clear();
    const uint32_t pageSize = index_.pageSize;
    if (!page_) page_ = new (std::nothrow) uint8_t[pageSize];
    if (!page_) return Outcome::OutOfMemory;
    int64_t place = platform::filePosition(index_.file);
    if (place < 0) return Outcome::Damaged;
    Outcome outcome = Outcome::Damaged;
    const uint8_t* page = first;
    bool keyDone = false;
    for (int32_t pages = 1; pages <= pageCount; ++pages) {
      BigItemShare share;
      if (!bigItemShare(page, pageSize, keyDone, &share)) break;
      int32_t keyPart = static_cast<int32_t>(pageSize - share.keyBegin);
      int32_t dataPart = static_cast<int32_t>(share.dataEnd - share.dataBegin);
      if (keyPart + dataPart > kMaxBigItem - key_.size() - data_.size()) break;
      key_.append(page + share.keyBegin, keyPart);
      data_.append(page + share.dataBegin, dataPart);
      if (key_.failed() || data_.failed()) return restored(Outcome::OutOfMemory, place, placeKept);
      keyDone = keyDone || share.keyEnds;
      ChainLink link = chainLink(layout_, page, pageSize);
      if (link.part == BigItemPart::Last) {
        if (keyDone) outcome = Outcome::Read;
        break;
      }
      if (link.part != BigItemPart::Inner || link.next < layout_.headerPages || link.next >= pageCount ||
          !readPage(link.next)) {
        break;
      }
      page = page_;
    }
    return restored(outcome, place, placeKept);
  }

  uint8_t* key() { return reinterpret_cast<uint8_t*>(key_.data()); }
  uint32_t keyLength() const { return static_cast<uint32_t>(key_.size()); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(data_.data()); }
  uint32_t dataLength() const { return static_cast<uint32_t>(data_.size()); }

 private:
  bool readPage(int64_t number) {
    const uint32_t pageSize = index_.pageSize;
    if (!platform::seekFile(index_.file, number * pageSize, platform::SeekFrom::Start) ||
        platform::readFile(index_.file, page_, static_cast<int32_t>(pageSize)) != static_cast<int32_t>(pageSize)) {
      return false;
    }
    if (index_.bigEndianPages) index_pages::orderOffsetTable(page_, pageSize);
    return true;
  }

  Outcome restored(Outcome outcome, int64_t place, bool* placeKept) {
    *placeKept = platform::seekFile(index_.file, place, platform::SeekFrom::Start);
    return outcome;
  }

  const OpenedIndex& index_;
  const HashLayout& layout_;
  uint8_t* page_ = nullptr;
  ByteBuffer key_;
  ByteBuffer data_;
};

// The pass that hands the pairs on: header and bitmap pages hold none, a
// big item's first page holds the item.
struct PlacedPages {
  const PageMap* map;  // null: every page is live
  uint32_t headerPages;
  uint32_t pageSize;
  bool bigEndianPages;
  SurveyedPairs& pairs;
  BigItemReader& items;
  bool lost = false;  // the file's place was lost: the rest counts as beyond its end

  MessageCode operator()(uint8_t* page, uint32_t number) {
    if (lost) return kSuccess;
    pairs.setPage(page, number);
    bool live = true;
    if (map) {
      if (number < headerPages) return kSuccess;
      PageKind kind = map->kind(number);
      if (kind == PageKind::Bitmap) return kSuccess;
      live = kind != PageKind::Unreached;
      pairs.setPlace(live ? PairPlace::Live : PairPlace::Stale);
      if (kind == PageKind::BigItem) return bigItem(page);
      if (kind == PageKind::DamagedBigItem) {
        pairs.skipped(Skipped::Damaged);
        return kSuccess;
      }
    }
    MessageCode result = index_pages::walkPagePairs(page, pageSize, pairs);
    // A freed page is stale as a whole: its pairs are told as they are.
    if (result == kSuccess && live) result = pairs.leftovers(page, pageSize, bigEndianPages);
    return result;
  }

  MessageCode bigItem(const uint8_t* page) {
    bool placeKept = true;
    BigItemReader::Outcome outcome = items.read(page, map->pageCount(), &placeKept);
    lost = !placeKept;
    if (outcome == BigItemReader::Outcome::OutOfMemory) return kOutOfMemory;
    IndexRecord record;
    index_pages::Checked checked =
        outcome == BigItemReader::Outcome::Read
            ? index_pages::checkPair(items.key(), items.keyLength(), items.data(), items.dataLength(), &record)
            : index_pages::Checked::Damaged;
    if (checked == index_pages::Checked::Damaged) pairs.skipped(Skipped::Damaged);
    if (checked != index_pages::Checked::Sound) return kSuccess;
    return pairs.take(record, reinterpret_cast<char*>(items.key() + index_layout::kKeyUrl), true);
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
    BigItemReader items(index, layout);
    PlacedPages pages{map, layout.headerPages, index.pageSize, index.bigEndianPages, pairs, items};
    result = index_pages::walkPages(index, pages);
  }
  delete listing;
  delete map;
  platform::closeFile(index.file);
  return result;
}
