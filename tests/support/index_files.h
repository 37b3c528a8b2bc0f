#pragma once
// Index files made by hand for the reader's tests: keys, records, pages laid
// out as the library lays them out, and cache folders holding them.
#include <stdint.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/index_reading.h"

namespace index_testing {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPage = 4096;

inline void put16(Bytes& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void putBig32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

inline void append32(Bytes& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void appendText(Bytes& bytes, const std::string& text, bool terminate = true) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  if (terminate) bytes.push_back(0);
}

// A GET key as the browser writes it: total length, URL length, URL, NUL,
// and a zero for "no POST data".
inline Bytes makeKey(const std::string& url) {
  Bytes key;
  append32(key, static_cast<uint32_t>(4 + 4 + url.size() + 1 + 4));
  append32(key, static_cast<uint32_t>(url.size() + 1));
  appendText(key, url);
  append32(key, 0);
  return key;
}

// The parts of a record a test may want to get wrong.
struct RecordShape {
  std::string file = "M0000001.HTM";
  std::string type = "text/html";
  uint32_t modified = 11, accessed = 22, expires = 33;
  int32_t size = 44;
  std::string a, b, c;   // the texts of the fields A, B and C
  int64_t fLength = -1;  // -1: the real lengths
  int64_t aLength = -1, bLength = -1, cLength = -1, dLength = -1;
  bool terminateFile = true, terminateType = true;
  bool tail = true;  // encoding, charset, flag and full length after the type
};

inline Bytes makeRecord(const RecordShape& shape) {
  auto length = [](int64_t given, const std::string& text) {
    return static_cast<uint32_t>(given >= 0 ? given : static_cast<int64_t>(text.empty() ? 0 : text.size() + 1));
  };
  Bytes record;
  append32(record, 0);
  append32(record, 3);
  append32(record, shape.modified);
  append32(record, shape.accessed);
  append32(record, shape.expires);
  append32(record, static_cast<uint32_t>(shape.size));
  record.push_back(0);
  append32(record, 0);
  append32(record, length(shape.fLength, shape.file));
  appendText(record, shape.file, shape.terminateFile);
  record.insert(record.end(), 17, 0);
  for (const auto& [given, text] : {std::make_pair(shape.aLength, shape.a), std::make_pair(shape.bLength, shape.b)}) {
    append32(record, length(given, text));
    if (!text.empty()) appendText(record, text);
  }
  append32(record, 0);
  append32(record, length(shape.cLength, shape.c));
  if (!shape.c.empty()) appendText(record, shape.c);
  append32(record, length(shape.dLength, shape.type));
  appendText(record, shape.type, shape.terminateType);
  if (shape.tail) {
    append32(record, 0);
    append32(record, 0);
    record.push_back(0);
    append32(record, static_cast<uint32_t>(shape.size));
  }
  uint32_t total = static_cast<uint32_t>(record.size());
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(total >> (8 * i));
  return record;
}

struct Pair {
  Bytes key;
  Bytes data;
};

inline Pair makePair(const std::string& url, const std::string& file) {
  RecordShape shape;
  shape.file = file;
  return Pair{makeKey(url), makeRecord(shape)};
}

// A page laid out as the library lays one out: the count, the offset table,
// and the pairs packed from the end downwards.
inline Bytes makePage(uint32_t pageSize, const std::vector<Pair>& pairs) {
  Bytes page(pageSize, 0);
  put16(page, 0, static_cast<uint16_t>(2 * pairs.size()));
  uint32_t offset = pageSize;
  for (size_t i = 0; i < pairs.size(); ++i) {
    offset -= static_cast<uint32_t>(pairs[i].key.size());
    std::copy(pairs[i].key.begin(), pairs[i].key.end(), page.begin() + offset);
    put16(page, 2 + 4 * i, static_cast<uint16_t>(offset));
    offset -= static_cast<uint32_t>(pairs[i].data.size());
    std::copy(pairs[i].data.begin(), pairs[i].data.end(), page.begin() + offset);
    put16(page, 4 + 4 * i, static_cast<uint16_t>(offset));
  }
  return page;
}

// The page with its offset table (the count, its entries and the two words
// after them) big-endian, as the library writes it for lorder 4321.
inline Bytes bigEndianTable(Bytes page) {
  uint16_t n = static_cast<uint16_t>(page[0] | page[1] << 8);
  for (size_t word = 0; word <= n + 2u && 2 * word + 1 < page.size(); ++word) {
    std::swap(page[2 * word], page[2 * word + 1]);
  }
  return page;
}

// Page 0: the header (magic, then the page size big-endian at offset 12).
inline Bytes makeHeaderPage(uint32_t pageSize, uint8_t pageSizeByte) {
  Bytes page(pageSize ? pageSize : 4096, 0);
  const uint8_t magic[] = {0x00, 0x06, 0x15, 0x61};
  std::copy(magic, magic + 4, page.begin());
  page[14] = pageSizeByte;
  return page;
}

inline Bytes concatenate(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A cache folder holding the index bytes and empty cache files.
inline std::string makeCache(const std::string& name, const Bytes& index, const std::vector<std::string>& files,
                             const std::string& indexName = "FAT.DB") {
  std::string folder = scratchFolder(name);
  writeBytes(folder + "/" + indexName, index);
  for (const std::string& file : files) writeBytes(folder + "/" + file, Bytes{'x'});
  return folder;
}

}  // namespace index_testing
