#pragma once
#include <stdint.h>

#include "cli/byte_buffer.h"
#include "cli/gzip_members.h"
#include "cli/record_id.h"

// Writes a WARC/1.1 file, each record compressed as a gzip member of its
// own: first a warcinfo record, then response records, each optionally
// followed by a metadata record about it.
class WarcWriter {
 public:
  enum class Failure { None, Create, Write, Random, Memory };

  // What a response record says of a document besides its bytes. Texts
  // come from the index and the pages, dates are seconds since 1970 UTC (0
  // none).
  struct Response {
    const char* url;
    uint32_t date;
    const char* contentType;  // empty: no Content-Type header
    const char* charset;
    const char* encoding;
    uint32_t lastModified;
    uint32_t expires;
  };

  // Creates the file and writes the warcinfo record naming the software
  // and the file's own name.
  bool begin(const char* path, const char* fileName, const char* software, uint32_t now);
  // A response record: a status line and headers built from `response`,
  // then the document's bytes as they are. Its record identifier goes to
  // `id`, for the records that refer to it.
  bool writeResponse(const Response& response, const char* payload, int32_t size, char id[RecordIdSource::kIdSize]);
  // A metadata record about the response `refersTo`: the page's title.
  bool writeTitle(const char* refersTo, const char* url, uint32_t date, const char* title);
  // Ends the file; false when any write failed.
  bool finish();

  Failure failure() const { return failure_; }

 private:
  // The record's header lines up to its Content-Type, in `header_`.
  bool startHeader(const char* type, const char* id, const char* url, uint32_t date);
  // The rest of the header, with the block digests when the block is
  // `blockHead` and `payload`, and the record as one member.
  bool writeRecord(const char* contentType, const ByteBuffer& blockHead, const char* payload, int32_t size,
                   bool withPayloadDigest);
  bool fail(Failure failure);

  GzipMembers file_;
  RecordIdSource ids_;
  char warcinfoId_[RecordIdSource::kIdSize] = "";
  ByteBuffer header_;
  ByteBuffer block_;
  Failure failure_ = Failure::None;
};
