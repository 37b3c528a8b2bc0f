#pragma once
// The index as the hash itself sees it, for readers that must tell the
// pairs the database holds from the copies the page walk also meets: the
// library leaves the pairs of pages it has freed on disk, so that a walk
// over every page hands on stale duplicates of live entries, and entries
// the browser had deleted. The console tool's entries and info commands
// read the index this way; the program keeps the plain walk.
#include <stdint.h>

#include "base/message_code.h"
#include "cache/cache_index.h"

// Where a pair lies: on a page the hash reaches from its buckets through
// their overflow chains (live: what the library and the browser see), or
// on any other page (stale).
enum class PairPlace : uint8_t { Live, Stale };

struct IndexFacts {
  const char* indexName = nullptr;  // "FAT.DB" or "index.db"
  uint32_t pageSize = 0;
  bool bigEndianPages = false;
  // False when the hash header cannot place the pages: every page then
  // counts as live, as in the plain walk.
  bool hashHeaderSound = false;
  // Filled in by the reading; live pairs only, but for stalePairs.
  int64_t entriesByVersion[3] = {};  // sound entries of record versions 3, 4, 5
  int64_t missingFiles = 0;          // sound entries whose cache file is not listed
  int64_t incompleteFiles = 0;       // sound entries whose listed file the record marks as cut short
  int64_t damagedRecords = 0;        // pairs (or the rest of a page) skipped as damaged
  // Live pairs kept across pages (0 with a damaged header): read like the
  // others, so each is also an entry or a damaged record (or bookkeeping).
  int64_t bigItems = 0;
  int64_t stalePairs = 0;  // sound entries on stale pages
  // Records left inside live pages (see leftover_records.h): in their
  // free gaps and at the slots past their counts, each counted once.
  int64_t leftoverRecords = 0;
  int64_t totalSize = 0;   // content lengths of the entries whose file is listed
};

// Where a stale record lies: on a page the hash no longer reaches, in the
// free gap of a live page, or where a slot past a live page's count points;
// the page's number and the record's offset in it.
struct StaleSpot {
  enum Kind : uint8_t { FreedPage, FreeGap, SlotPastCount } kind;
  uint32_t page;
  uint32_t offset;
};

struct SurveyConsumer {
  // Called once the index is open and valid, before any pair, with the
  // facts of its header; may be null.
  void (*opened)(const IndexFacts& facts, void* user);
  // Called for every sound entry pair on live and stale pages, in file
  // order (a big item where its first page lies), with its cache file's
  // name as the directory's listing spells it (null when it is not listed)
  // and whether it is a big item; `url` as readCacheIndex hands it on.
  // False stops the reading with -1. May be null.
  bool (*pair)(const IndexRecord& record, char* url, PairPlace place, const char* listedName, bool bigItem,
               void* user);
  // Called for what lies stale, with where it lies, in file order: every
  // pair the pair callback gets as stale, and every record left inside a
  // live page, which it does not get; with its cache file's name as the
  // directory's listing spells it (null when it is not listed), so that a
  // reader needs no listing of its own. False stops the reading with -1.
  // May be null.
  bool (*stale)(const IndexRecord& record, const char* url, const StaleSpot& spot, const char* listedName,
                void* user);
};

// Reads the directory's index with the page walk of readCacheIndex, once
// the hash's chains have shown which pages are live, and the live big
// items, which that walk does not read, from their chains of pages; a big
// item whose chain leaves the file, comes back or breaks off, or whose
// pieces do not fit their pages, is a damaged record. Bookkeeping keys and
// damaged pairs are only counted; big items on stale pages are not read.
// The results are those of readCacheIndex; `facts` holds what was counted
// up to the end or a stop.
MessageCode surveyCacheIndex(const char* directory, IndexNames names, const SurveyConsumer& consumer, void* user,
                             IndexFacts* facts);
