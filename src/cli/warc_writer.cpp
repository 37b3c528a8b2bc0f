/*
 * Writes records one after another into a compressed file, holding just the header lines and the
 * start of the block in buffers of its own. begin must come first, since it creates the file and
 * draws the identifier that later records name; finish comes last and closes it. Each record
 * passes through startHeader and writeRecord by way of the shared header_ and block_, so one must
 * be complete before the next starts. The first failure stays in failure_ and turns later records
 * away.
 */
#include "cli/warc_writer.h"

#include <stdio.h>
#include <string.h>

#include "cli/base32.h"
#include "cli/output_fields.h"
#include "cli/sha1.h"
#include "cli/warc_fields.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// Two line ends close every record, behind its block.
constexpr char kRecordEnd[] = "\r\n\r\n";

// "sha1:" and the digest in base 32.
constexpr size_t kDigestTextSize = 5 + base32Size(Sha1::kDigestSize) + 1;

void formatDigest(Sha1& hash, char* text) {
  uint8_t digest[Sha1::kDigestSize];
  hash.finish(digest);
  memcpy(text, "sha1:", 5);
  encodeBase32(digest, sizeof digest, text + 5);
}

void appendHeader(ByteBuffer& out, const char* name, const char* value) {
  out.append(name);
  out.append(": ");
  out.append(value);
  out.append(kLineEnd);
}

void appendNumberHeader(ByteBuffer& out, const char* name, int64_t number) {
  char text[24];
  snprintf(text, sizeof text, "%lld", static_cast<long long>(number));
  appendHeader(out, name, text);
}

void appendDateHeader(ByteBuffer& out, const char* name, uint32_t date) {
  if (!date) return;
  char text[32];
  formatHttpDate(date, text);
  appendHeader(out, name, text);
}

// Whether the type already names its charset, "text/html; charset=...".
bool namesCharset(const char* type) {
  static const char kCharset[] = "charset=";
  // Tries the name at each position, without regard to case: "text/html; Charset=utf-8" matches at
  // index 11.
  for (const char* c = type; *c; ++c) {
    size_t i = 0;
    while (kCharset[i] && (c[i] | 0x20) == kCharset[i]) ++i;
    if (!kCharset[i]) return true;
  }
  return false;
}

}  // namespace

bool WarcWriter::fail(Failure failure) {
  if (failure_ == Failure::None) failure_ = failure;
  return false;
}

// On false the file may already exist, with part of a record or none in it; finish still closes
// it.
bool WarcWriter::begin(const char* path, const char* fileName, const char* software, uint32_t now) {
  if (!file_.create(path)) return fail(Failure::Create);
  if (!ids_.next(warcinfoId_)) return fail(Failure::Random);
  if (!startHeader("warcinfo", warcinfoId_, nullptr, now)) return false;
  header_.append("WARC-Filename: ");
  appendUtf8Text(header_, fileName);
  header_.append(kLineEnd);
  block_.clear();
  appendHeader(block_, "software", software);
  appendHeader(block_, "format", "WARC File Format 1.1");
  appendHeader(block_, "conformsTo", "http://iipc.github.io/warc-specifications/specifications/warc-format/warc-1.1/");
  return writeRecord("application/warc-fields", block_, nullptr, 0, false);
}

bool WarcWriter::startHeader(const char* type, const char* id, const char* url, uint32_t date) {
  char text[24];
  formatUtcDate(date, text);
  header_.clear();
  header_.append("WARC/1.1\r\n");
  appendHeader(header_, "WARC-Type", type);
  appendHeader(header_, "WARC-Record-ID", id);
  appendHeader(header_, "WARC-Date", text);
  // Compares addresses, not texts: begin passes warcinfoId_ itself, and the warcinfo record must
  // not refer to itself, while the other records pass buffers of their own.
  if (*warcinfoId_ && id != warcinfoId_) appendHeader(header_, "WARC-Warcinfo-ID", warcinfoId_);
  if (url) {
    header_.append("WARC-Target-URI: ");
    appendUriText(header_, url);
    header_.append(kLineEnd);
  }
  // Nothing is reported here: a failed append is remembered by header_ and found in writeRecord.
  return true;
}

bool WarcWriter::writeRecord(const char* contentType, const ByteBuffer& blockHead, const char* payload, int32_t size,
                             bool withPayloadDigest) {
  Sha1 hash;
  char digest[kDigestTextSize];
  hash.update(blockHead.data(), static_cast<size_t>(blockHead.size()));
  hash.update(payload, static_cast<size_t>(size));
  formatDigest(hash, digest);
  appendHeader(header_, "WARC-Block-Digest", digest);
  if (withPayloadDigest) {
    // formatDigest ended the first digest; this one starts afresh, for the payload without the
    // HTTP headers.
    hash.update(payload, static_cast<size_t>(size));
    formatDigest(hash, digest);
    appendHeader(header_, "WARC-Payload-Digest", digest);
  }
  appendHeader(header_, "Content-Type", contentType);
  appendNumberHeader(header_, "Content-Length", static_cast<int64_t>(blockHead.size()) + size);
  header_.append(kLineEnd);
  // Checked before the first write, so a record that ran out of memory puts no bytes in the file.
  if (header_.failed() || blockHead.failed()) return fail(Failure::Memory);
  // The first write that fails skips the rest. endMember comes last, so that header, block and
  // record end lie in one gzip member and the next record begins another.
  if (!file_.write(header_.data(), header_.size()) || !file_.write(blockHead.data(), blockHead.size()) ||
      !file_.write(payload, size) || !file_.write(kRecordEnd, 4) || !file_.endMember()) {
    return fail(Failure::Write);
  }
  return true;
}

bool WarcWriter::writeResponse(const Response& response, const char* payload, int32_t size,
                               char id[RecordIdSource::kIdSize]) {
  // After a failed write the file may end inside a record, so nothing more is added.
  if (failure_ != Failure::None) return false;
  if (!ids_.next(id)) return fail(Failure::Random);
  startHeader("response", id, response.url, response.date);
  // The cache kept what the server answered, but not its status: a page
  // in the cache was one the server delivered.
  block_.clear();
  block_.append("HTTP/1.0 200 OK\r\n");
  if (*response.contentType) {
    block_.append("Content-Type: ");
    appendFieldText(block_, response.contentType);
    // A charset in the type wins: "text/html" with "utf-8" becomes "text/html; charset=utf-8",
    // while a type that names one stays as it is. Without a type the charset is dropped.
    if (*response.charset && !namesCharset(response.contentType)) {
      block_.append("; charset=");
      appendFieldText(block_, response.charset);
    }
    block_.append(kLineEnd);
  }
  appendNumberHeader(block_, "Content-Length", size);
  appendDateHeader(block_, "Last-Modified", response.lastModified);
  appendDateHeader(block_, "Expires", response.expires);
  if (*response.encoding) {
    block_.append("Content-Encoding: ");
    appendFieldText(block_, response.encoding);
    block_.append(kLineEnd);
  }
  block_.append(kLineEnd);
  return writeRecord("application/http; msgtype=response", block_, payload, size, true);
}

// `refersTo` is the identifier writeResponse gave out; the metadata record's own identifier stays
// local, as nothing refers to it.
bool WarcWriter::writeTitle(const char* refersTo, const char* url, uint32_t date, const char* title) {
  if (failure_ != Failure::None) return false;
  char id[RecordIdSource::kIdSize];
  if (!ids_.next(id)) return fail(Failure::Random);
  startHeader("metadata", id, url, date);
  appendHeader(header_, "WARC-Refers-To", refersTo);
  block_.clear();
  block_.append("title: ");
  appendUtf8Text(block_, title);
  block_.append(kLineEnd);
  return writeRecord("application/warc-fields", block_, nullptr, 0, false);
}

bool WarcWriter::finish() {
  // Closes even after a failure, but the earlier failure then stays the one reported.
  bool closed = file_.close();
  if (failure_ != Failure::None) return false;
  return closed || fail(Failure::Write);
}
