#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "cache/record_codings.h"

class Document;

class RootFolder;

// The content encoding and charset of every document of a store, and
// whether its file holds the whole download, which the documents
// themselves do not keep: read from the index once more, each entry found
// again among the documents by its URL, local file name and last access.
// Only what the documents' entries hold is kept, by document, so that a
// large cache is not held a second time.
class IndexCodings {
 public:
  IndexCodings() = default;
  ~IndexCodings();
  IndexCodings(const IndexCodings&) = delete;
  IndexCodings& operator=(const IndexCodings&) = delete;

  // Reads the index of the directory for the documents of the root: 0, -1
  // or kNoValidCacheDirectory.
  MessageCode read(const char* directory, const RootFolder& root);
  // The codings of the entry the document was made from (the last such
  // entry of the index); empty texts (and complete) when it has none, or
  // none was read for it.
  RecordCodings find(const Document& document) const;

  // The same for a reading that files its documents itself, part by part:
  // each made document is told with its own entry (addMade), then, once
  // the reading settled the root, settleMade keeps the codings of those
  // documents that read would give them. A document that survives keeps
  // the last entry of its URL, file and last access, which is its own; it
  // gets none when its URL does not find it in the root.
  bool addMade(const IndexRecord& record, const Document& document);
  void settleMade(const RootFolder& root);

 private:
  // The encoding and charset lie one after the other in the text block,
  // each with its NUL; -1 when both are empty.
  struct Entry {
    const Document* document;
    int32_t order;  // in the index
    int32_t texts;
    uint32_t realLength;
    bool incomplete;
  };
  static bool take(const struct IndexRecord& record, char* url, void* user);
  bool add(const IndexRecord& record, char* url);
  bool addEntry(const IndexRecord& record, const Document* document);
  void sortEntries();
  Entry* entryOf(const Document& document) const;

  const RootFolder* root_ = nullptr;
  char* texts_ = nullptr;
  int32_t textsUsed_ = 0;
  int32_t textsCapacity_ = 0;
  Entry* entries_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t order_ = 0;
};
