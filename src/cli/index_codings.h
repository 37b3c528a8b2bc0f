#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "cache/record_codings.h"

class Document;

// The content encoding and charset of every document of a store, and
// whether its file holds the whole download, which the documents
// themselves do not keep: read from the index once more, and
// found again by the URL, the local file name and the last access of the
// entry each document was made from.
class IndexCodings {
 public:
  IndexCodings() = default;
  ~IndexCodings();
  IndexCodings(const IndexCodings&) = delete;
  IndexCodings& operator=(const IndexCodings&) = delete;

  // Reads the index of the directory: 0, -1 or kNoValidCacheDirectory.
  MessageCode read(const char* directory);
  // The codings of the entry the document was made from; empty texts (and
  // complete) when it has none, or none was read for it.
  RecordCodings find(const Document& document) const;

 private:
  // The URL, file name, encoding and charset lie one after the other in
  // the text block, each with its NUL.
  struct Entry {
    int32_t texts;
    uint32_t lastAccessed;
    const char* url;  // set once the block is complete and will not move
    uint32_t realLength;
    bool incomplete;
  };
  static bool take(const struct IndexRecord& record, char* url, void* user);
  bool add(const IndexRecord& record, const char* url);

  char* texts_ = nullptr;
  int32_t textsUsed_ = 0;
  int32_t textsCapacity_ = 0;
  Entry* entries_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
