#pragma once

struct IndexRecord;

// How a cached document's bytes are coded, as its index record says: the
// content encoding (gzip, say) and the charset, each the empty text when
// the record has none. Both point into the record.
struct RecordCodings {
  const char* encoding;
  const char* charset;
};

// In every format version the record keeps the encoding and the charset as
// the two string fields right behind the content type's field. False, with
// both texts empty, when the record does not hold them whole: its type
// lies outside the record, or a field runs past the record's end.
bool readRecordCodings(const IndexRecord& record, RecordCodings* codings);
