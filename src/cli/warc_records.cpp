#include "cli/warc_records.h"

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

// A GIF, JPEG or PNG picture or a ZIP archive, by the bytes it begins with
// (its type in the index may say anything).
bool isCompressedAlready(const char* payload, int32_t size) {
  static const struct {
    const char* bytes;
    int32_t count;
  } kSignatures[] = {{"GIF8", 4}, {"\xFF\xD8\xFF", 3}, {"\x89PNG", 4}, {"PK\x03\x04", 4}};
  for (const auto& signature : kSignatures) {
    if (size >= signature.count && memcmp(payload, signature.bytes, static_cast<size_t>(signature.count)) == 0) return true;
  }
  return false;
}

// `text` needs kDigestTextSize bytes: 5 for the prefix, 32 for the 20 digest bytes at 5 bits a
// character, and the terminator. finishRecord uses the same hash for a second digest, so finish
// must leave it ready for a new start.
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

// A header whose value is an outside text.
void appendFieldHeader(ByteBuffer& out, const char* name, const char* value) {
  out.append(name);
  out.append(": ");
  appendFieldText(out, value);
  out.append(kLineEnd);
}

// Whether the type already names its charset, "text/html; charset=...".
bool namesCharset(const char* type) {
  static const char kCharset[] = "charset=";
  for (const char* c = type; *c; ++c) {
    // Setting bit 0x20 lowers ASCII letters and leaves "=" as it is, so "Charset=" matches too. At
    // the end of the type the zero byte becomes 0x20, which matches nothing, so the comparison
    // does not read past it.
    size_t i = 0;
    while (kCharset[i] && (c[i] | 0x20) == kCharset[i]) ++i;
    if (!kCharset[i]) return true;
  }
  return false;
}

}  // namespace

// Keeps the first failure, whatever follows, and returns false so that a caller can return it
// directly.
bool WarcRecords::fail(Failure failure) {
  if (failure_ == Failure::None) failure_ = failure;
  return false;
}

void WarcRecords::startHeader(const char* type, const char* id, const char* url, uint32_t date) {
  char text[24];
  formatUtcDate(date, text);
  header_.clear();
  header_.append("WARC/1.1\r\n");
  appendHeader(header_, "WARC-Type", type);
  appendHeader(header_, "WARC-Record-ID", id);
  appendHeader(header_, "WARC-Date", text);
  // Empty while warcinfo() makes its record, which therefore does not refer to itself.
  if (*warcinfoId_) appendHeader(header_, "WARC-Warcinfo-ID", warcinfoId_);
  if (url) {
    header_.append("WARC-Target-URI: ");
    appendUriText(header_, url);
    header_.append(kLineEnd);
  }
}

bool WarcRecords::finishRecord(const char* contentType, const char* payload, int32_t size, bool withPayloadDigest,
                               ByteBuffer& out) {
  // The block's digest goes on into the payload, which the payload's own
  // digest takes in the same pass.
  Sha1 block;
  Sha1 payloadOnly;
  char digest[kDigestTextSize];
  block.update(block_.data(), static_cast<size_t>(block_.size()));
  if (withPayloadDigest) {
    Sha1::updateBoth(block, payloadOnly, payload, static_cast<size_t>(size));
  } else {
    block.update(payload, static_cast<size_t>(size));
  }
  formatDigest(block, digest);
  appendHeader(header_, "WARC-Block-Digest", digest);
  if (withPayloadDigest) {
    formatDigest(payloadOnly, digest);
    appendHeader(header_, "WARC-Payload-Digest", digest);
  }
  appendHeader(header_, "Content-Type", contentType);
  appendNumberHeader(header_, "Content-Length", static_cast<int64_t>(block_.size()) + size);
  header_.append(kLineEnd);
  if (header_.failed() || block_.failed()) return fail(Failure::Memory);
  if (!compressorReady_ && !(compressorReady_ = compressor_.init())) return fail(Failure::Memory);
  const GzipMember::Piece pieces[] = {
      {header_.data(), header_.size()}, {block_.data(), block_.size()}, {payload, size}, {kRecordEnd, 4}};
  return compressor_.compress(pieces, 4, out, isCompressedAlready(payload, size)) || fail(Failure::Memory);
}

bool WarcRecords::warcinfo(const char* fileName, const char* software, uint32_t now, char id[RecordIdSource::kIdSize],
                           ByteBuffer& out) {
  if (!ids_.next(id)) return fail(Failure::Random);
  warcinfoId_ = "";
  startHeader("warcinfo", id, nullptr, now);
  header_.append("WARC-Filename: ");
  appendUtf8Text(header_, fileName);
  header_.append(kLineEnd);
  block_.clear();
  appendHeader(block_, "software", software);
  appendHeader(block_, "format", "WARC File Format 1.1");
  appendHeader(block_, "conformsTo", "http://bibnum.bnf.fr/WARC/WARC_ISO_28500_version1-1_latestdraft.pdf");
  return finishRecord("application/warc-fields", nullptr, 0, false, out);
}

bool WarcRecords::response(const Response& response, const char* payload, int32_t size,
                           char id[RecordIdSource::kIdSize], ByteBuffer& out) {
  if (!ids_.next(id)) return fail(Failure::Random);
  startHeader("response", id, response.url, response.date);
  // The cache says the download broke off, not why: "unspecified" is the
  // standard's value for a cut of no other named cause.
  if (response.truncated) appendHeader(header_, "WARC-Truncated", "unspecified");
  // The cache kept what the server answered, but not its status: a page
  // in the cache was one the server delivered.
  block_.clear();
  block_.append("HTTP/1.0 200 OK\r\n");
  if (*response.contentType) {
    block_.append("Content-Type: ");
    appendFieldText(block_, response.contentType);
    if (*response.charset && !namesCharset(response.contentType)) {
      block_.append("; charset=");
      appendFieldText(block_, response.charset);
    }
    block_.append(kLineEnd);
  }
  appendNumberHeader(block_, "Content-Length", size);
  appendDateHeader(block_, "Last-Modified", response.lastModified);
  appendDateHeader(block_, "Expires", response.expires);
  if (*response.encoding) appendFieldHeader(block_, "Content-Encoding", response.encoding);
  block_.append(kLineEnd);
  return finishRecord("application/http; msgtype=response", payload, size, true, out);
}

bool WarcRecords::metadata(const char* refersTo, const char* url, uint32_t date, const char* title,
                           int64_t realLength, ByteBuffer& out) {
  char id[RecordIdSource::kIdSize];
  if (!ids_.next(id)) return fail(Failure::Random);
  startHeader("metadata", id, url, date);
  appendHeader(header_, "WARC-Refers-To", refersTo);
  block_.clear();
  if (title) {
    block_.append("title: ");
    appendUtf8Text(block_, title);
    block_.append(kLineEnd);
  }
  if (realLength >= 0) appendNumberHeader(block_, "real-length", realLength);
  return finishRecord("application/warc-fields", nullptr, 0, false, out);
}
