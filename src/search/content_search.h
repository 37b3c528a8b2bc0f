#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "search/word_matcher.h"

class Document;
class DocumentStore;
class ItemArray;
class WorkListener;

// Whether the document's text contains every word of the text (lower-cased
// and folded, as lowerSearchText makes it): its cache file read whole, a
// page's character references decoded (its markup stays, so words inside
// tags and attribute values count), a plain text as it stands. A file that
// cannot be read does not match. Any thread may ask.
bool documentContains(const DocumentStore& store, Document* document, const char* text);

// One text searched in many documents, as documentContains searches it:
// the words and their tables are made once, and one page buffer serves
// every document, so that at most one page is held at a time.
class ContentMatcher {
 public:
  explicit ContentMatcher(const char* text);
  ~ContentMatcher();
  ContentMatcher(const ContentMatcher&) = delete;
  ContentMatcher& operator=(const ContentMatcher&) = delete;

  // With `takeTitle`, a matching page whose title has not been read yet
  // gets it from the text at hand, as preparing it would have given it.
  bool contains(const DocumentStore& store, Document* document, bool takeTitle);

 private:
  // The cache file's bytes with a NUL behind them; their count, or -1.
  int32_t readPage(const DocumentStore& store, const Document& document);
  bool reserve(char** buffer, int32_t* capacity, int32_t needed);

  WordMatcher matcher_;
  char* page_ = nullptr;
  int32_t pageCapacity_ = 0;
  char* title_ = nullptr;
  int32_t titleCapacity_ = 0;
};

// Starts a content search of the candidates (an unsorted list that owns
// none of its documents; the search takes it over in every case) on the
// store's one worker: empties the Search Results folder, announces the
// number of candidates to the listener (which may be null) and starts the
// worker, or runs the search here when no thread can be had. Does nothing
// while a worker runs. 0, or -1 when there was no memory to start.
MessageCode startSearch(DocumentStore* store, WorkListener* listener, const char* text, ItemArray* candidates);

// The body of WORK_SEARCH: every candidate in order.
uint32_t searchWorker(void* store);

// Once the search has ended, on the UI thread: files the documents it found
// under the Search Results folder, grouped by host. A document that cannot
// be filed is left out. Nothing while the search runs, or when its results
// were filed already.
void fileSearchResults(DocumentStore* store);
