#include "cache/record_codings.h"

#include <stdint.h>
#include <string.h>

#include "cache/cache_index.h"

namespace {

uint32_t readLittle32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The text of the string field at `offset` (a length that counts the NUL,
// then the bytes; length 0 for none), and the offset behind it; null when
// the field does not lie whole in the record or holds no NUL.
const char* stringField(const uint8_t* bytes, uint32_t length, uint32_t* offset) {
  if (*offset > length || length - *offset < 4) return nullptr;
  uint32_t size = readLittle32(bytes + *offset);
  if (size > length - *offset - 4) return nullptr;
  const uint8_t* text = bytes + *offset + 4;
  *offset += 4 + size;
  if (size == 0) return "";
  return memchr(text, 0, size) ? reinterpret_cast<const char*>(text) : nullptr;
}

}  // namespace

bool readRecordCodings(const IndexRecord& record, RecordCodings* codings) {
  codings->encoding = "";
  codings->charset = "";
  codings->incomplete = false;
  codings->realLength = 0;
  // A type that does not lie in the record has no fields behind it.
  uintptr_t type = reinterpret_cast<uintptr_t>(record.contentType);
  uintptr_t start = reinterpret_cast<uintptr_t>(record.bytes);
  if (!record.contentType || type < start + 4 || type - start >= record.length) return false;
  // The type's field begins with its length, just before the text.
  uint32_t offset = static_cast<uint32_t>(type - start) - 4;
  if (!stringField(record.bytes, record.length, &offset)) return false;
  const char* encoding = stringField(record.bytes, record.length, &offset);
  const char* charset = encoding ? stringField(record.bytes, record.length, &offset) : nullptr;
  if (!charset) return false;
  codings->encoding = encoding;
  codings->charset = charset;
  if (record.length - offset >= 5 && record.bytes[offset] != 0) {
    codings->incomplete = true;
    codings->realLength = readLittle32(record.bytes + offset + 1);
  }
  return true;
}
