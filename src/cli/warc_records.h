#pragma once
#include <stdint.h>

#include "base/byte_buffer.h"
#include "cli/gzip_member.h"
#include "cli/record_id.h"

// Makes the records of a WARC/1.1 file, each compressed as a gzip member of
// its own and appended to a buffer: the warcinfo record that begins the
// file, response records, and metadata records about them. One maker per
// thread; the records of one file share the warcinfo record's identifier.
class WarcRecords {
 public:
  enum class Failure { None, Random, Memory };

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
    // The cached bytes are the beginning of a download that broke off.
    bool truncated;
  };

  // The warcinfo record of a file: the software, the file's own name. Its
  // identifier goes to `id`, for every maker of the file's other records.
  bool warcinfo(const char* fileName, const char* software, uint32_t now, char id[RecordIdSource::kIdSize],
                ByteBuffer& out);
  // Makes the records of the file whose warcinfo record is `warcinfoId`
  // (a text that outlives the maker).
  void setWarcinfo(const char* warcinfoId) { warcinfoId_ = warcinfoId; }
  // A response record: a status line and headers built from `response`,
  // then the document's bytes as they are. Its identifier goes to `id`.
  bool response(const Response& response, const char* payload, int32_t size, char id[RecordIdSource::kIdSize],
                ByteBuffer& out);
  // A metadata record about the response `refersTo`: the page's title
  // (null for none) and, for a cut response, the document's real length
  // (negative for none).
  bool metadata(const char* refersTo, const char* url, uint32_t date, const char* title, int64_t realLength,
                ByteBuffer& out);

  Failure failure() const { return failure_; }

 private:
  // The record's header lines up to its digests, in `header_`.
  void startHeader(const char* type, const char* id, const char* url, uint32_t date);
  // The rest of the header, with the digests of a block made of `block_`
  // and `payload`, and the record compressed into `out`.
  bool finishRecord(const char* contentType, const char* payload, int32_t size, bool withPayloadDigest,
                    ByteBuffer& out);
  bool fail(Failure failure);

  GzipMember compressor_;
  bool compressorReady_ = false;
  RecordIdSource ids_;
  const char* warcinfoId_ = "";
  ByteBuffer header_;
  ByteBuffer block_;
  Failure failure_ = Failure::None;
};
