#include "cache/hash_pages.h"

#include "cache/index_bytes.h"

namespace {

// Offsets in the hash header.
constexpr uint32_t kVersion = 4;
constexpr uint32_t kPageSize = 12;
constexpr uint32_t kPageShift = 16;
constexpr uint32_t kMaxBucket = 40;
constexpr uint32_t kHeaderPages = 60;
constexpr uint32_t kSpares = 68;
constexpr uint32_t kBitmaps = 196;

// Offset table markers: the data half of an entry pair below 4.
constexpr uint16_t kOverflowLink = 0;
constexpr uint16_t kPartialKey = 1;      // a big item's page whose key goes on
constexpr uint16_t kFullKeyAndData = 3;  // a big item's page that ends its key and holds data
constexpr uint16_t kFirstRealOffset = 4;

constexpr uint32_t kSplitShift = 11;
constexpr uint32_t kSplitMask = 0x7FF;

// The smallest power of two at least n, as its exponent.
uint32_t ceilingLog2(uint64_t n) {
  uint32_t exponent = 0;
  while ((uint64_t{1} << exponent) < n) ++exponent;
  return exponent;
}

}  // namespace

bool readHashLayout(const uint8_t* header, uint32_t size, uint32_t pageSize, HashLayout* layout) {
  if (size < kHashHeaderSize) return false;
  // Versions 1 and 2 of the hash share the header; the library opens both.
  uint32_t version = readBig32(header + kVersion);
  uint32_t shift = readBig32(header + kPageShift);
  if ((version != 1 && version != 2) || readBig32(header + kPageSize) != pageSize || shift > 16 ||
      (uint32_t{1} << shift) != pageSize) {
    return false;
  }
  layout->headerPages = readBig32(header + kHeaderPages);
  layout->maxBucket = readBig32(header + kMaxBucket);
  if (layout->headerPages == 0 || layout->headerPages > 0xFFFF || layout->maxBucket > 0x7FFFFFFF) return false;
  for (uint32_t i = 0; i < 32; ++i) {
    layout->spares[i] = readBig32(header + kSpares + 4 * i);
    layout->bitmaps[i] = readBig16(header + kBitmaps + 2 * i);
  }
  return true;
}

int64_t bucketPage(const HashLayout& layout, uint32_t bucket) {
  // Not bounded by the highest bucket in use: overflow pages are placed
  // after the last bucket of their split point, which may lie past it.
  int64_t page = int64_t{bucket} + layout.headerPages;
  if (bucket == 0) return page;
  uint32_t split = ceilingLog2(uint64_t{bucket} + 1);
  if (split == 0 || split > 32) return kNoPage;
  return page + layout.spares[split - 1];
}

int64_t overflowPage(const HashLayout& layout, uint32_t address) {
  uint32_t split = address >> kSplitShift;
  if (split > 31) return kNoPage;
  int64_t base = bucketPage(layout, (uint32_t{1} << split) - 1);
  return base == kNoPage ? kNoPage : base + (address & kSplitMask);
}

ChainLink chainLink(const HashLayout& layout, const uint8_t* page, uint32_t pageSize) {
  uint32_t n = readLittle16(page);
  if (n == 0 || (n & 1) || 2 * (n + 1) > pageSize) return ChainLink{kNoPage, BigItemPart::None};
  auto entry = [page](uint32_t i) { return readLittle16(page + 2 * i); };
  // A big item begins a page of its own, its first entry pair an offset
  // and a marker; entry 3 names the item's next page or, on its last
  // page, the page the bucket's chain goes on to. The last page is the one
  // that ends the data with room to spare or with its link, as the library
  // finds it.
  uint16_t marker = entry(2);
  if (marker < kFirstRealOffset && marker != kOverflowLink) {
    int64_t next = n >= 4 ? overflowPage(layout, entry(3)) : kNoPage;
    bool roomToSpare = 2 * (n + 2) <= pageSize && entry(n + 1) > 0;
    bool last = marker == kFullKeyAndData && (n == 2 || entry(n) == kOverflowLink || roomToSpare);
    return ChainLink{next, last ? BigItemPart::Last : BigItemPart::Inner};
  }
  for (uint32_t i = 1; i + 1 <= n; i += 2) {
    uint16_t data = entry(i + 1);
    if (data == kOverflowLink) return ChainLink{overflowPage(layout, entry(i)), BigItemPart::None};
    // A big item is never put behind ordinary pairs.
    if (data < kFirstRealOffset) break;
  }
  return ChainLink{kNoPage, BigItemPart::None};
}

bool bigItemShare(const uint8_t* page, uint32_t pageSize, bool keyDone, BigItemShare* share) {
  uint32_t n = readLittle16(page);
  // The table: the count, its entries, the free space and the lowest offset.
  uint32_t tableEnd = 2 * (n + 3);
  if (n < 2 || (n & 1) || tableEnd > pageSize) return false;
  auto entry = [page](uint32_t i) { return readLittle16(page + 2 * i); };
  uint32_t begin = entry(1);
  uint16_t marker = entry(2);
  if (marker < kPartialKey || marker > kFullKeyAndData || begin < tableEnd || begin > pageSize) return false;
  if (keyDone) {
    if (marker == kPartialKey) return false;
    *share = BigItemShare{pageSize, false, begin, pageSize};
    return true;
  }
  *share = BigItemShare{begin, marker != kPartialKey, begin, begin};
  if (marker == kFullKeyAndData) {
    // The data's first bytes lie below the key's last ones.
    uint32_t dataBegin = n >= 4 ? entry(4) : entry(n + 2);
    if (dataBegin < tableEnd || dataBegin > begin) return false;
    share->dataBegin = dataBegin;
  }
  return true;
}
