#include "cli/index_codings.h"

#include <stdlib.h>
#include <string.h>

#include <functional>

#include "base/grown_array.h"
#include "cache/cache_index.h"
#include "cache/document.h"
#include "cache/document_store.h"

namespace {

const char* nextText(const char* text) { return text + strlen(text) + 1; }

}  // namespace

IndexCodings::~IndexCodings() {
  delete[] texts_;
  delete[] entries_;
}

bool IndexCodings::take(const IndexRecord& record, char* url, void* user) {
  return static_cast<IndexCodings*>(user)->add(record, url);
}

bool IndexCodings::add(const IndexRecord& record, char* url) {
  // The order counts every pair read.
  const int32_t order = order_;
  // The store keeps the URL with forward slashes.
  for (char* c = url; *c; ++c) {
    if (*c == '\\') *c = '/';
  }
  // The entry a document was made from has its URL, its file name and its
  // last access; any other entry (a duplicate the store dropped, a file
  // that is missing) gives no document its codings.
  const Document* document = findDocument(*root_, url);
  const char* file = record.localFileName ? record.localFileName : "";
  if (!document || strcmp(document->name(), url) != 0 || strcmp(document->localFileName(), file) != 0 ||
      document->lastAccessed() != record.lastAccessed) {
    order_ = order + 1;
    return true;
  }
  return addEntry(record, document);
}

bool IndexCodings::addEntry(const IndexRecord& record, const Document* document) {
  const int32_t order = order_++;
  RecordCodings codings;
  readRecordCodings(record, &codings);
  int32_t texts = -1;
  if (*codings.encoding || *codings.charset) {
    const int32_t encodingLength = static_cast<int32_t>(strlen(codings.encoding)) + 1;
    const int32_t charsetLength = static_cast<int32_t>(strlen(codings.charset)) + 1;
    const int32_t needed = encodingLength + charsetLength;
    if (needed > INT32_MAX - textsUsed_ || !growArray(&texts_, textsUsed_, &textsCapacity_, textsUsed_ + needed)) {
      return false;
    }
    texts = textsUsed_;
    memcpy(texts_ + textsUsed_, codings.encoding, static_cast<size_t>(encodingLength));
    memcpy(texts_ + textsUsed_ + encodingLength, codings.charset, static_cast<size_t>(charsetLength));
    textsUsed_ += needed;
  }
  if (!growArray(&entries_, count_, &capacity_, count_ + 1)) return false;
  entries_[count_++] = Entry{document, order, texts, codings.realLength, codings.incomplete};
  return true;
}

MessageCode IndexCodings::read(const char* directory, const RootFolder& root) {
  count_ = 0;
  textsUsed_ = 0;
  order_ = 0;
  root_ = &root;
  // The index the console tool reads: FAT.DB, or a Unix cache's index.db.
  // Its pairs are matched against the documents, each made from a listed
  // file: the folder need not be listed again.
  MessageCode result = readEveryIndexPair(directory, take, this, IndexNames::WindowsOrUnix);
  if (result != kSuccess) return result;
  sortEntries();
  return kSuccess;
}

void IndexCodings::sortEntries() {
  qsort(entries_, static_cast<size_t>(count_), sizeof(Entry), [](const void* a, const void* b) {
    const Entry& left = *static_cast<const Entry*>(a);
    const Entry& right = *static_cast<const Entry*>(b);
    if (left.document != right.document) return std::less<const Document*>()(left.document, right.document) ? -1 : 1;
    return (left.order > right.order) - (left.order < right.order);
  });
}

bool IndexCodings::addMade(const IndexRecord& record, const Document& document) { return addEntry(record, &document); }

// The documents dropped since they were told (a missing file, a duplicate
// URL) keep their entries, which no live document's address can match:
// every document of the reading was made before any was dropped.
void IndexCodings::settleMade(const RootFolder& root) {
  sortEntries();
  for (int32_t i = 0; i < root.count(); ++i) {
    const Domain* domain = root.domain(i);
    for (int32_t j = 0; j < domain->count(); ++j) {
      const Document* document = domain->document(j);
      Entry* entry = entryOf(*document);
      if (!entry || findDocument(root, document->name()) == document) continue;
      entry->texts = -1;
      entry->realLength = 0;
      entry->incomplete = false;
    }
  }
}

IndexCodings::Entry* IndexCodings::entryOf(const Document& document) const {
  // The last of the document's entries: of two entries alike the store
  // keeps the one read later.
  int32_t low = 0, high = count_;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    if (!std::less<const Document*>()(&document, entries_[middle].document)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == 0 || entries_[low - 1].document != &document) return nullptr;
  return &entries_[low - 1];
}

RecordCodings IndexCodings::find(const Document& document) const {
  RecordCodings codings = {"", "", false, 0};
  const Entry* found = entryOf(document);
  if (!found) return codings;
  const Entry& entry = *found;
  if (entry.texts >= 0) {
    codings.encoding = texts_ + entry.texts;
    codings.charset = nextText(codings.encoding);
  }
  codings.incomplete = entry.incomplete;
  codings.realLength = entry.realLength;
  return codings;
}
