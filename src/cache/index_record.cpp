// The record layouts of the browser's format versions. Every version
// begins alike up to the local file name and the bytes after it; versions
// 3 and 4 then keep the key sizes, the cipher and the server certificate,
// where version 5 keeps one SSL status blob; all end in the method, the
// post headers, content type, encoding and charset, the incomplete flag and
// the real content length, and versions 4 and 5 one more string.
#include <string.h>

#include "cache/cache_index.h"
#include "cache/index_bytes.h"

namespace {

using namespace index_layout;

// After the file name's field: a 4-byte field that is always 0, the
// relative-path flag and security-on.
constexpr uint32_t kFixedAfterFileName = 4 + 1 + 4;
// Then, in versions 3 and 4, the key size and the key secret size.
constexpr uint32_t kKeySizes = 4 + 4;
constexpr uint32_t kMethod = 4;
// The incomplete flag and the real content length.
constexpr uint32_t kFixedAfterCharset = 1 + 4;

// Steps over a length-prefixed field at `offset`; false when the field, as
// its length says, does not fit in the extent [0, length). `next` is the
// offset after the field.
bool skipField(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t* next) {
  if (offset > length || length - offset < 4) return false;
  uint32_t size = readLittle32(bytes + offset);
  if (size > length - offset - 4) return false;
  *next = offset + 4 + size;
  return true;
}

// Steps over `size` fixed bytes; false when they do not fit.
bool skipBytes(uint32_t length, uint32_t offset, uint32_t size, uint32_t* next) {
  if (offset > length || length - offset < size) return false;
  *next = offset + size;
  return true;
}

// A NUL-terminated text at `offset`; null unless it ends inside the extent.
const char* textAt(const uint8_t* bytes, uint32_t length, uint32_t offset) {
  if (offset >= length || !memchr(bytes + offset, 0, length - offset)) return nullptr;
  return reinterpret_cast<const char*>(bytes + offset);
}

// A string field's text: the empty text when absent, null when the field
// does not fit or its bytes hold no NUL.
const char* stringField(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t* next) {
  if (!skipField(bytes, length, offset, next)) return nullptr;
  uint32_t size = *next - offset - 4;
  if (size == 0) return "";
  const uint8_t* text = bytes + offset + 4;
  return memchr(text, 0, size) ? reinterpret_cast<const char*>(text) : nullptr;
}

// Version 3, as Navigator 2.x and 3.x wrote it: after the file name 17
// bytes nobody reads, the fields A (the cipher) and B (the certificate),
// four more bytes (the method), the field C (the post headers); then the
// content type's length D, which is not read: the type is the
// NUL-terminated text behind it. Whatever follows is not read.
bool parseVersion3(const uint8_t* bytes, uint32_t length, IndexRecord* record) {
  uint32_t offset;
  if (!skipField(bytes, length, kRecordFileNameLength, &offset)) return false;
  offset += kRecordUnreadAfterFileName;
  if (!skipField(bytes, length, offset, &offset)) return false;
  if (!skipField(bytes, length, offset, &offset)) return false;
  offset += 4;
  if (!skipField(bytes, length, offset, &offset)) return false;
  if (offset > length || length - offset < 4) return false;
  record->contentType = textAt(bytes, length, offset + 4);
  return record->contentType != nullptr;
}

// Versions 4 and 5 are read by every length prefix, up to the real content
// length. The string after it (the page services URL of version 5, and
// most likely the same in version 4) is optional: a record may end before
// it, or in zero padding, which reads as an absent string.
bool parseLaterVersion(const uint8_t* bytes, uint32_t length, IndexRecord* record) {
  uint32_t offset;
  if (!skipField(bytes, length, kRecordFileNameLength, &offset) ||
      !skipBytes(length, offset, kFixedAfterFileName, &offset)) {
    return false;
  }
  if (record->version == 4) {
    if (!skipBytes(length, offset, kKeySizes, &offset) || !skipField(bytes, length, offset, &offset) ||
        !skipField(bytes, length, offset, &offset)) {
      return false;
    }
  } else if (!skipField(bytes, length, offset, &offset)) {  // the SSL status
    return false;
  }
  if (!skipBytes(length, offset, kMethod, &offset) || !skipField(bytes, length, offset, &offset)) return false;
  record->contentType = stringField(bytes, length, offset, &offset);
  if (!record->contentType || !skipField(bytes, length, offset, &offset) ||
      !skipField(bytes, length, offset, &offset) || !skipBytes(length, offset, kFixedAfterCharset, &offset)) {
    return false;
  }
  return length - offset < 4 || skipField(bytes, length, offset, &offset);
}

}  // namespace

bool parseIndexRecord(const uint8_t* bytes, uint32_t length, IndexRecord* record) {
  if (length < kRecordFileName) return false;
  record->bytes = bytes;
  record->length = length;
  record->version = readLittle32(bytes + kRecordVersion);
  record->lastModified = readLittle32(bytes + kRecordLastModified);
  record->lastAccessed = readLittle32(bytes + kRecordLastAccessed);
  record->expires = readLittle32(bytes + kRecordExpires);
  record->contentLength = static_cast<int32_t>(readLittle32(bytes + kRecordContentLength));
  record->localFileName = textAt(bytes, length, kRecordFileName);
  if (!record->localFileName) return false;
  switch (record->version) {
    case 3:
      return parseVersion3(bytes, length, record);
    case 4:
    case 5:
      return parseLaterVersion(bytes, length, record);
    default:
      return false;
  }
}
