#include "cache/leftover_records.h"

#include <string.h>

#include <new>

#include "cache/index_bytes.h"

namespace {

// The browser's own bounds of a record.
constexpr uint32_t kSmallestRecord = 9;
constexpr uint32_t kLargestRecord = 10000;
// How many slots past the count are looked at: the pairs of a page are
// deleted a few at a time, and the words further on are the free gap's.
constexpr uint32_t kSlotsLookedAt = 16;

// The record whose size field is at `offset`, when it fits below `end` and
// reads as a record of a known version.
bool recordAt(const uint8_t* page, uint32_t offset, uint32_t end, IndexRecord* record) {
  if (offset + 8 > end) return false;
  uint32_t size = readLittle32(page + offset);
  if (size < kSmallestRecord || size > kLargestRecord || size > end - offset) return false;
  uint32_t version = readLittle32(page + offset + index_layout::kRecordVersion);
  if (version < 3 || version > 5) return false;
  return parseIndexRecord(page + offset, size, record);
}

// The URL of a sound key at `offset` that ends at or below `end`; null
// when there is none.
const char* keyUrlAt(const uint8_t* page, uint32_t offset, uint32_t end) {
  using index_layout::kKeyUrl;
  if (offset + kKeyUrl + 1 > end) return nullptr;
  uint32_t size = readLittle32(page + offset);
  if (size <= kKeyUrl || size > end - offset) return nullptr;
  const uint8_t* url = page + offset + kKeyUrl;
  return memchr(url, 0, size - kKeyUrl) ? reinterpret_cast<const char*>(url) : nullptr;
}

// Offsets already told of or live: one bit per byte of the page.
class OffsetSet {
 public:
  explicit OffsetSet(uint32_t pageSize) : bits_(new (std::nothrow) uint8_t[pageSize / 8 + 1]()) {}
  ~OffsetSet() { delete[] bits_; }
  OffsetSet(const OffsetSet&) = delete;
  OffsetSet& operator=(const OffsetSet&) = delete;
  bool ready() const { return bits_ != nullptr; }
  bool has(uint32_t offset) const { return bits_[offset / 8] & (1u << (offset % 8)); }
  void add(uint32_t offset) { bits_[offset / 8] = static_cast<uint8_t>(bits_[offset / 8] | (1u << (offset % 8))); }

 private:
  uint8_t* bits_;
};

}  // namespace

bool findLeftoverRecords(const uint8_t* page, uint32_t pageSize, bool bigEndianPage, LeftoverVisitor visit,
                         void* user) {
  int32_t n = static_cast<int16_t>(readLittle16(page));
  if (n < 0 || (n & 1) || 2 * (static_cast<uint32_t>(n) + 3) > pageSize) return true;
  OffsetSet told(pageSize);
  if (!told.ready()) return false;
  // The live pairs, as the page walk reads them; the lowest data offset
  // ends the free gap.
  uint32_t low = pageSize;
  for (int32_t i = 0; i + 1 < n; i += 2) {
    uint32_t k = readLittle16(page + 2 + 2 * i);
    uint32_t d = readLittle16(page + 4 + 2 * i);
    if (d == 0 && i + 2 == n) break;  // the link to an overflow page
    if (k < 4 || k >= low || d < 4 || d >= k) return true;
    low = d;
    told.add(d);
  }
  const uint32_t tableEnd = 2 * (static_cast<uint32_t>(n) + 3);
  IndexRecord record;
  // The slots past the count and the two words behind it, which the
  // ordering of a big-endian page left as they were. A record a slot names,
  // with its key behind it, was a pair: it is told as the slot's.
  auto word = [&](uint32_t index) {
    const uint8_t* at = page + 2 * index;
    return bigEndianPage && index > static_cast<uint32_t>(n) + 2 ? readBig16(at) : readLittle16(at);
  };
  for (uint32_t slot = 0, index = static_cast<uint32_t>(n) + 1; slot < kSlotsLookedAt; ++slot, index += 2) {
    if (2 * (index + 2) > low) break;
    uint32_t k = word(index);
    uint32_t d = word(index + 1);
    if (d < tableEnd || d >= k || k >= pageSize || told.has(d) || !recordAt(page, d, k, &record) ||
        record.length != k - d) {
      continue;
    }
    const char* url = keyUrlAt(page, k, pageSize);
    if (!url) continue;
    told.add(d);
    if (!visit(LeftoverRecord{record, url, LeftoverSpot::SlotPastCount, d}, user)) return false;
  }
  // The free gap, byte by byte: the pairs are packed without alignment.
  for (uint32_t offset = tableEnd; offset + kSmallestRecord <= low;) {
    if (!recordAt(page, offset, low, &record)) {
      ++offset;
      continue;
    }
    const char* url = keyUrlAt(page, offset + record.length, low);
    if (!told.has(offset)) {
      told.add(offset);
      if (!visit(LeftoverRecord{record, url ? url : "", LeftoverSpot::FreeGap, offset}, user)) return false;
    }
    offset += record.length;
    if (url) offset += readLittle32(page + offset);
  }
  return true;
}
