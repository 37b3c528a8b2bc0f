#pragma once
// Records the database left behind inside a page it still uses. Deleting
// or moving a pair shifts the page's offset table down and packs the other
// pairs together, but clears nothing: an older copy of a record, often
// with its key, stays in the free gap between the end of the offset table
// and the lowest pair, and the words past the table's count still hold the
// offsets of pairs that were there. A real index of 1996 held both.
#include <stdint.h>

#include "cache/cache_index.h"

enum class LeftoverSpot : uint8_t { FreeGap, SlotPastCount };

struct LeftoverRecord {
  IndexRecord record;
  // The URL of the key right behind the record, the empty text when no
  // sound key lies there; inside the page.
  const char* url;
  LeftoverSpot spot;
  uint32_t offset;  // of the record in the page
};

// Called for each leftover record, once each however it was found; false
// stops the search.
using LeftoverVisitor = bool (*)(const LeftoverRecord& leftover, void* user);

// Searches one page of ordinary pairs whose offset table is in
// little-endian order up to its count and the two words behind it (the
// words past them in big-endian order when `bigEndianPage` says so, as
// index_pages::orderOffsetTable leaves them). Leftovers are record-shaped
// bytes: a size field of 9 to 10,000 bytes that fits where they lie, a
// record version of 3 to 5 and lengths that parseIndexRecord accepts; in
// the free gap anywhere, or at a data offset that a slot past the count
// names with the key's offset behind it, that is no live pair's. A page
// whose table is damaged or holds a big item is not searched. False when
// the visitor stopped the search, or memory ran out.
bool findLeftoverRecords(const uint8_t* page, uint32_t pageSize, bool bigEndianPage, LeftoverVisitor visit,
                         void* user);
