#pragma once
#include <stdint.h>

#include "base/message_code.h"
#include "search/search_words.h"
#include "search/word_matcher.h"

class Document;
class DocumentStore;
class ItemArray;
class WorkListener;
namespace platform {
struct Folder;
}

// Whether the document's text contains every word of the text (lower-cased
// and folded, as lowerSearchText makes it): its cache file read through, a
// page's character references decoded (its markup stays, so words inside
// tags and attribute values count), a plain text as it stands. A file that
// cannot be read does not match. Any thread may ask.
bool documentContains(const DocumentStore& store, Document* document, const char* text);

// The size of the blocks a search reads its pages in.
constexpr int32_t kSearchBlock = 256 * 1024;

// One text searched in many documents, as documentContains searches it:
// the words and their tables are made once, and one buffer of a block
// serves every document, so that a page of any size is searched in the
// same memory. Each block is searched with the end of the one before it,
// as long as the longest word but a byte, in front, so that no word is
// missed where blocks meet; a reference that a block's end cuts is decoded
// with the next block. One matcher per thread.
class ContentMatcher {
 public:
  explicit ContentMatcher(const char* text, int32_t blockSize = kSearchBlock);
  ~ContentMatcher();
  ContentMatcher(const ContentMatcher&) = delete;
  ContentMatcher& operator=(const ContentMatcher&) = delete;

  // Cache files are opened inside this folder (the store's cache folder),
  // else by their paths.
  void setFolder(platform::Folder* folder) { folder_ = folder; }

  // With `takeTitle`, a matching page whose title has not been read yet
  // gets it from its first block, as preparing it would have given it; a
  // title not closed there is left to the preparation.
  bool contains(const DocumentStore& store, Document* document, bool takeTitle);

  // The bytes read (0 at the end, fewer than asked for only at the end), or
  // -1 on an error.
  using TextReader = int32_t (*)(void* source, char* buffer, int32_t count);
  // Whether every word occurs in the text that `read` gives, with its
  // references decoded when asked. False when a read failed.
  bool matches(TextReader read, void* source, bool decodeReferences);

  WordMatcher& words() { return matcher_; }
  // False when there was no memory for the buffers.
  bool ready() const { return buffer_ && title_; }

 private:
  // Marks the words found in the first `end` bytes of the buffer; true
  // when every word has been found.
  bool searchBuffer(int32_t end);
  // A numeric reference whose digits a block's end cut: its digits are
  // searched as they stand, as a reference whose value is 0 leaves them;
  // what they found is taken back when the reference gives a byte.
  struct NumericRun {
    bool active;
    bool hex;  // "&#x" and hexadecimal digits
    uint32_t value;
    int32_t missing;
    int32_t contextLength;
    bool found[kMaxSearchWords];
    char context[kSearchTextCapacity];
  };
  void beginRun(int32_t decodedEnd, int32_t digitsStart, int32_t digitsEnd, bool hex);
  // The run's digits at the block's start; where the text goes on after
  // the reference, its length changed in `length`; -1 while the digits go
  // on past the block.
  int32_t endRun(int32_t start, int32_t* length, bool atEnd);

  WordMatcher matcher_;
  int32_t block_;
  int32_t context_;
  char* buffer_ = nullptr;
  bool found_[kMaxSearchWords];
  int32_t missing_ = 0;
  NumericRun run_;
  bool wantTitle_ = false;
  char* title_ = nullptr;
  int32_t titleLength_ = -1;
  platform::Folder* folder_ = nullptr;
};

// Starts a content search of the candidates (an unsorted list that owns
// none of its documents; the search takes it over in every case) on the
// store's one worker: empties the Search Results folder, announces the
// number of candidates to the listener (which may be null) and starts the
// worker, or runs the search here when no thread can be had. Does nothing
// while a worker runs. 0, or -1 when there was no memory to start.
MessageCode startSearch(DocumentStore* store, WorkListener* listener, const char* text, ItemArray* candidates);

// The body of WORK_SEARCH: every candidate, shared with helper threads,
// one per further processor; the hits are kept in the candidates' order.
uint32_t searchWorker(void* store);

// Once the search has ended, on the UI thread: files the documents it found
// under the Search Results folder, grouped by host. A document that cannot
// be filed is left out. Nothing while the search runs, or when its results
// were filed already.
void fileSearchResults(DocumentStore* store);
