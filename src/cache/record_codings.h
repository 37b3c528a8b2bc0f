#pragma once
#include <stdint.h>

struct IndexRecord;

// How a cached document's bytes are coded, as its index record says: the
// content encoding (gzip, say) and the charset, each the empty text when
// the record has none. Both point into the record.
struct RecordCodings {
  const char* encoding;
  const char* charset;
  // A download the browser broke off: the record's incomplete flag, and
  // the real content length, which the cache file falls short of (0 when
  // not incomplete).
  bool incomplete;
  uint32_t realLength;
};

// In every format version the record keeps the encoding and the charset as
// the two string fields right behind the content type's field, then the
// incomplete flag and the real content length. False, with both texts
// empty and the file taken as complete, when the record does not hold the
// texts whole: its type lies outside the record, or a field runs past the
// record's end. A record that ends before the flag and the length counts
// as complete.
bool readRecordCodings(const IndexRecord& record, RecordCodings* codings);
