#include "search/content_search.h"

#include <string.h>

#include <new>

#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cache/store_lock.h"
#include "extract/html_scanner_text.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kPageType = 0;
// Pages are read straight into the buffer in blocks at least this large
// (the seam's read-ahead block: smaller reads would be copied once more).
constexpr int32_t kReadBlock = 128 * 1024;

void notify(DocumentStore* store, uint32_t message, uint32_t wParam) {
  if (store->notifyTarget) store->notifyTarget->postWorkMessage(message, wParam, 0);
}

}  // namespace

ContentMatcher::ContentMatcher(const char* text) : matcher_(text) {}

ContentMatcher::~ContentMatcher() {
  delete[] page_;
  delete[] title_;
}

bool ContentMatcher::reserve(char** buffer, int32_t* capacity, int32_t needed) {
  if (needed <= *capacity) return true;
  int32_t grown = *capacity ? *capacity : kReadBlock * 2;
  while (grown < needed) {
    if (grown > INT32_MAX / 2) return false;
    grown *= 2;
  }
  char* bigger = new (std::nothrow) char[grown];
  if (!bigger) return false;
  if (*capacity) memcpy(bigger, *buffer, static_cast<size_t>(*capacity));
  delete[] * buffer;
  *buffer = bigger;
  *capacity = grown;
  return true;
}

int32_t ContentMatcher::readPage(const DocumentStore& store, const Document& document) {
  char path[kDocumentPathCapacity];
  if (!documentPath(store, document, path)) return -1;
  platform::File* file = platform::openCacheFile(path);
  if (!file) return -1;
  int32_t length = 0;
  for (;;) {
    // Room for a whole block and the NUL behind the text.
    if (length > INT32_MAX - kReadBlock - 1 || !reserve(&page_, &pageCapacity_, length + kReadBlock + 1)) {
      length = -1;
      break;
    }
    int32_t wanted = pageCapacity_ - 1 - length;
    int32_t got = platform::readFile(file, page_ + length, wanted);
    if (got < 0) length = -1;
    if (got <= 0) break;
    length += got;
    // Both sides of the seam fill a request unless the file ends first.
    if (got < wanted) break;
  }
  platform::closeFile(file);
  if (length >= 0) page_[length] = 0;
  return length;
}

bool ContentMatcher::contains(const DocumentStore& store, Document* document, bool takeTitle) {
  int32_t length = readPage(store, *document);
  if (length < 0) return false;
  bool page = document->typeNumber() == kPageType;
  // The title lies in the text as the file holds it: it is kept aside
  // before the references are decoded in place.
  int32_t titleLength = -1;
  if (takeTitle && page && (lockedFlags(*document) & item_flags::kTitlePending)) {
    const char* start;
    size_t size;
    if (findTitle(page_, &start, &size) && size < static_cast<size_t>(INT32_MAX) &&
        reserve(&title_, &titleCapacity_, static_cast<int32_t>(size) + 1)) {
      memcpy(title_, start, size);
      titleLength = static_cast<int32_t>(size);
    }
  }
  if (page) length = decodeEntitiesInPlace(page_, length);
  if (!matcher_.containsAll(page_, length)) return false;
  if (titleLength >= 0) {
    char* title = makeTitle(title_, static_cast<size_t>(titleLength));
    if (title) document->installTitle(title);
  }
  return true;
}

bool documentContains(const DocumentStore& store, Document* document, const char* text) {
  ContentMatcher matcher(text);
  return matcher.contains(store, document, false);
}

MessageCode startSearch(DocumentStore* store, WorkListener* listener, const char* text, ItemArray* candidates) {
  int32_t count = candidates ? candidates->count() : 0;
  MessageCode result = kSuccess;
  if (workerBusy(store)) {
    delete candidates;
    return kSuccess;
  }
  // Everything that needs memory comes first, so that a failure changes
  // nothing.
  char* copy = duplicateOrEmpty(text);
  store->searchCandidates.removeAll();
  store->searchHits.removeAll();
  if (!copy || !store->searchCandidates.reserve(count) || !store->searchHits.reserve(count)) result = kOutOfMemory;
  if (result == kSuccess) {
    for (int32_t i = 0; i < count; ++i) store->searchCandidates.insertAt(i, candidates->at(i));
  }
  delete candidates;
  if (result != kSuccess) {
    releaseText(copy);
    return result;
  }
  releaseText(store->searchText);
  store->searchText = copy;
  store->searchHitsReady = false;
  // The folder's domains stay, empty, until the end of the search.
  store->searchResults.removeAllNested();
  store->notifyTarget = listener;
  return startWork(store, WORK_SEARCH, count, searchWorker, true);
}

uint32_t searchWorker(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  notify(store, work_message::kRunning, WORK_SEARCH);
  {
    ContentMatcher matcher(store->searchText);
    ItemArray& candidates = store->searchCandidates;
    for (int32_t i = 0; i < candidates.count(); ++i) {
      Document* candidate = static_cast<Document*>(candidates.at(i));
      // Room for every candidate was made at the start.
      if (matcher.contains(*store, candidate, true)) store->searchHits.add(candidate);
      notify(store, work_message::kStep, 0);
    }
  }
  releaseText(store->searchText);
  store->searchText = nullptr;
  store->searchCandidates.removeAll();
  {
    StoreLockHolder hold;
    store->searchHitsReady = true;
  }
  notify(store, work_message::kEnd, WORK_SEARCH);
  return 0;
}

void fileSearchResults(DocumentStore* store) {
  {
    StoreLockHolder hold;
    if (!store->searchHitsReady) return;
    store->searchHitsReady = false;
  }
  ItemArray& hits = store->searchHits;
  for (int32_t i = 0; i < hits.count(); ++i) insertDocument(&store->searchResults, static_cast<Document*>(hits.at(i)));
  hits.removeAll();
}
