#pragma once
// The hash structure of a Berkeley DB 1.85 index, as far as it tells which
// pages the hash reaches: the buckets' pages, the overflow pages chained
// to them, and the pages of big items (pairs too long for one page, which
// the library keeps across a chain of pages), and how a big item lies on
// its pages. The library leaves the pairs of pages it has freed (overflow
// pages emptied by a split or a delete) on disk, where a walk over every
// page still meets them.
#include <stdint.h>

// The fields of the hash header (260 bytes, always big-endian) that place
// the pages.
struct HashLayout {
  uint32_t headerPages = 0;
  uint32_t maxBucket = 0;
  uint32_t spares[32] = {};   // overflow pages allocated before each split point
  uint16_t bitmaps[32] = {};  // overflow addresses of the free-page bitmaps; 0 for none
};

constexpr uint32_t kHashHeaderSize = 260;
constexpr int64_t kNoPage = -1;

// False when the header is not one of the library's for pages of this
// size: then the pages cannot be placed.
bool readHashLayout(const uint8_t* header, uint32_t size, uint32_t pageSize, HashLayout* layout);

// The page number of a bucket, and of an overflow address (5 bits of split
// point, 11 bits of page within it); kNoPage when the layout cannot place it.
int64_t bucketPage(const HashLayout& layout, uint32_t bucket);
int64_t overflowPage(const HashLayout& layout, uint32_t address);

// Which part of a big item a page holds: none (a page of ordinary pairs),
// a part that more pages of the item follow, or the item's last part.
enum class BigItemPart : uint8_t { None, Inner, Last };

struct ChainLink {
  int64_t next;  // the page the chain goes on to; kNoPage where it ends
  BigItemPart part;
};

// Where the chain through a page goes on, from its offset table (in
// little-endian order): the overflow page its last entry links, or the
// next page of a big item, or the page after the item's last one.
ChainLink chainLink(const HashLayout& layout, const uint8_t* page, uint32_t pageSize);

// One page's share of a big item. The item's first page begins with the
// key's bytes from its first offset to the page's end; the marker after it
// says whether the key goes on (1), ends there (2), or ends there with the
// data's first bytes below it, from the offset in entry 4 (3). Once the
// key has ended, each page holds data from its first offset to its end.
struct BigItemShare {
  uint32_t keyBegin;   // the page's key bytes run from here to its end; pageSize for none
  bool keyEnds;        // the key's last bytes are on this page
  uint32_t dataBegin;  // the page's data bytes
  uint32_t dataEnd;
};

// The share of a page (its offset table in little-endian order) reached
// with the key done (`keyDone`) or not yet; false when its offset table is
// not one of a big item's, or its offsets leave the page or overlap the
// table.
bool bigItemShare(const uint8_t* page, uint32_t pageSize, bool keyDone, BigItemShare* share);
