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
// A named reference reads at most this many bytes from its "&" on
// ("&agrave;"): an "&" nearer to a block's end waits for the next block.
constexpr int32_t kLongestNamedReference = 8;
// Room in the buffer beside a block: the context in front, a cut
// reference, and the byte a numeric run's end may put back.
constexpr int32_t kBufferSlack = 2 * kSearchTextCapacity + 2 * kLongestNamedReference;
// Candidates a thread takes at a time.
constexpr int32_t kCandidateBatch = 8;
constexpr int32_t kMostSearchThreads = 32;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
int digitValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool isRunDigit(char c, bool hex) { return hex ? isHexDigit(c) : isDigit(c); }

void notify(DocumentStore* store, uint32_t message, uint32_t wParam) {
  if (store->notifyTarget) store->notifyTarget->postWorkMessage(message, wParam, 0);
}

// An open cache file read up to the size it had when it was opened, so
// that a page costs one read when it fits a block.
struct OpenCacheFile {
  platform::File* file;
  int64_t left;  // -1 when the size is not known
};

int32_t readCacheFile(void* user, char* buffer, int32_t count) {
  OpenCacheFile* source = static_cast<OpenCacheFile*>(user);
  if (source->left == 0) return 0;
  if (source->left > 0 && source->left < count) count = static_cast<int32_t>(source->left);
  int32_t got = platform::readFile(source->file, buffer, count);
  if (got > 0 && source->left > 0) source->left -= got;
  return got;
}

}  // namespace

ContentMatcher::ContentMatcher(const char* text, int32_t blockSize)
    : matcher_(text), block_(blockSize > 0 ? blockSize : kSearchBlock) {
  int32_t longest = matcher_.longestWord();
  context_ = longest > 0 ? longest - 1 : 0;
  buffer_ = new (std::nothrow) char[static_cast<size_t>(block_) + kBufferSlack];
  title_ = new (std::nothrow) char[static_cast<size_t>(block_) + 1];
  run_.active = false;
}

ContentMatcher::~ContentMatcher() {
  delete[] buffer_;
  delete[] title_;
}

bool ContentMatcher::searchBuffer(int32_t end) {
  for (int32_t w = 0; w < matcher_.wordCount() && missing_ > 0; ++w) {
    if (!found_[w] && matcher_.find(w, buffer_, end)) {
      found_[w] = true;
      --missing_;
    }
  }
  return missing_ == 0;
}

void ContentMatcher::beginRun(int32_t decodedEnd, int32_t digitsStart, int32_t digitsEnd, bool hex) {
  run_.active = true;
  run_.hex = hex;
  run_.missing = missing_;
  memcpy(run_.found, found_, sizeof found_);
  run_.contextLength = decodedEnd < context_ ? decodedEnd : context_;
  memcpy(run_.context, buffer_ + decodedEnd - run_.contextLength, static_cast<size_t>(run_.contextLength));
  run_.value = 0;
  for (int32_t i = digitsStart; i < digitsEnd; ++i) {
    run_.value = addReferenceDigit(run_.value, hex ? 16 : 10, digitValue(buffer_[i]));
  }
}

int32_t ContentMatcher::endRun(int32_t start, int32_t* length, bool atEnd) {
  int32_t at = start;
  for (; at < *length && isRunDigit(buffer_[at], run_.hex); ++at) {
    run_.value = addReferenceDigit(run_.value, run_.hex ? 16 : 10, digitValue(buffer_[at]));
  }
  if (at == *length && !atEnd) return -1;
  run_.active = false;
  // A value of 0 (a NUL would end the text) leaves the reference as it
  // stands, digits and all: they have been searched so.
  if (run_.value == 0) return at;
  missing_ = run_.missing;
  memcpy(found_, run_.found, sizeof found_);
  if (at < *length && buffer_[at] == ';') ++at;
  int32_t front = run_.contextLength + 1;
  memmove(buffer_ + front, buffer_ + at, static_cast<size_t>(*length - at) + 1);
  memcpy(buffer_, run_.context, static_cast<size_t>(run_.contextLength));
  buffer_[run_.contextLength] = static_cast<char>(byteOfCodePoint(run_.value));
  *length = front + (*length - at);
  return front;
}

bool ContentMatcher::matches(TextReader read, void* source, bool decodeReferences) {
  if (!ready()) return false;
  int32_t words = matcher_.wordCount();
  for (int32_t w = 0; w < words; ++w) found_[w] = false;
  missing_ = words;
  run_.active = false;
  titleLength_ = -1;
  int32_t kept = 0;     // the end of the text searched before, in front
  int32_t pending = 0;  // behind it, the bytes of a reference a block cut
  for (bool first = true;; first = false) {
    int32_t start = kept + pending;
    int32_t got = read(source, buffer_ + start, block_);
    if (got < 0) return false;
    bool atEnd = got < block_;
    int32_t length = start + got;
    buffer_[length] = 0;
    if (first && wantTitle_) {
      // The title lies in the text as the file holds it, before the
      // references are decoded; the text ends at its first NUL, as the
      // title's reader takes it.
      const char* titleStart;
      size_t size;
      if (findTitle(buffer_, &titleStart, &size)) {
        memcpy(title_, titleStart, size);
        titleLength_ = static_cast<int32_t>(size);
      }
    }
    int32_t searched = length;
    int32_t split = length;
    if (decodeReferences) {
      int32_t at = kept;
      if (run_.active) at = endRun(kept, &length, atEnd);
      searched = split = length;
      if (at >= 0) {
        // Where this block's decoding stops: before a numeric reference
        // whose digits reach its end (decimal "&#1", hexadecimal "&#x1"), or
        // an "&" too near it to be read ("&#" and "&#x" among them).
        int32_t runStart = -1, runDigits = 0;
        bool hexRun = false;
        if (!atEnd) {
          int32_t digits = length;
          while (digits > at && isDigit(buffer_[digits - 1])) --digits;
          int32_t hexDigits = length;
          while (hexDigits > at && isHexDigit(buffer_[hexDigits - 1])) --hexDigits;
          if (digits < length && digits - 2 >= at && buffer_[digits - 1] == '#' && buffer_[digits - 2] == '&') {
            runStart = digits - 2;
            runDigits = digits;
          } else if (hexDigits < length && hexDigits - 3 >= at && (buffer_[hexDigits - 1] | 0x20) == 'x' &&
                     buffer_[hexDigits - 2] == '#' && buffer_[hexDigits - 3] == '&') {
            runStart = hexDigits - 3;
            runDigits = hexDigits;
            hexRun = true;
          }
          if (runStart >= 0) {
            split = runStart;
          } else {
            for (int32_t i = length - 1; i >= at && i >= length - kLongestNamedReference; --i) {
              if (buffer_[i] == '&') {
                split = i;
                break;
              }
            }
          }
        }
        // A reference before the split reads no further than the split's
        // byte, which the decoding's closing NUL would take.
        char splitByte = buffer_[split];
        int32_t decoded = at + decodeEntitiesInPlace(buffer_ + at, split - at);
        buffer_[split] = splitByte;
        searched = decoded;
        if (runStart >= 0) {
          if (searchBuffer(decoded)) return true;
          beginRun(decoded, runDigits, length, hexRun);
          memmove(buffer_ + decoded, buffer_ + runStart, static_cast<size_t>(length - runStart));
          searched = decoded + (length - runStart);
          split = length;
        }
      }
    }
    if (searchBuffer(searched) && !run_.active) return true;
    if (atEnd) return missing_ == 0;
    kept = searched < context_ ? searched : context_;
    pending = length - split;
    memmove(buffer_, buffer_ + searched - kept, static_cast<size_t>(kept));
    memmove(buffer_ + kept, buffer_ + split, static_cast<size_t>(pending));
  }
}

bool ContentMatcher::contains(const DocumentStore& store, Document* document, bool takeTitle) {
  char path[kDocumentPathCapacity];
  if (!documentPath(store, *document, path)) return false;
  OpenCacheFile source{nullptr, -1};
  if (folder_) {
    int32_t nameOffset = static_cast<int32_t>(strlen(path) - strlen(document->localFileName()));
    source.file = platform::openCacheFileIn(folder_, path, nameOffset, &source.left);
  } else {
    source.file = platform::openCacheFile(path);
  }
  if (!source.file) return false;
  bool page = document->typeNumber() == kPageType;
  wantTitle_ = takeTitle && page && (lockedFlags(*document) & item_flags::kTitlePending);
  bool found = matches(readCacheFile, &source, page);
  wantTitle_ = false;
  platform::closeFile(source.file);
  if (found && titleLength_ >= 0) {
    char* title = makeTitle(title_, static_cast<size_t>(titleLength_));
    if (title) document->installTitle(title);
  }
  return found;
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

namespace {

// The candidates shared by the worker and its helpers: each thread takes
// the next few under the lock and marks its hits by their places, so that
// they are kept in the candidates' order whichever thread found them.
struct SharedSearch {
  DocumentStore* store;
  platform::Folder* folder;
  platform::Lock* lock;
  uint8_t* hits;
  int32_t next;
  int32_t done;
  int32_t stepped;  // the worker's alone
};

// Takes batches of candidates until none is left. The worker (`steps`)
// posts a step for each candidate that every thread has searched so far.
void searchBatches(SharedSearch* share, ContentMatcher* matcher, bool steps) {
  ItemArray& candidates = share->store->searchCandidates;
  int32_t count = candidates.count();
  for (;;) {
    platform::acquireLock(share->lock);
    int32_t first = share->next;
    share->next += first < count ? kCandidateBatch : 0;
    platform::releaseLock(share->lock);
    if (first >= count) return;
    int32_t last = first + kCandidateBatch < count ? first + kCandidateBatch : count;
    for (int32_t i = first; i < last; ++i) {
      share->hits[i] = matcher->contains(*share->store, static_cast<Document*>(candidates.at(i)), true);
    }
    platform::acquireLock(share->lock);
    share->done += last - first;
    int32_t done = share->done;
    platform::releaseLock(share->lock);
    if (steps) {
      for (; share->stepped < done; ++share->stepped) notify(share->store, work_message::kStep, 0);
    }
  }
}

uint32_t searchHelper(void* user) {
  SharedSearch* share = static_cast<SharedSearch*>(user);
  // Each page is opened and closed: where the open files are the
  // process's, every thread would wait on the others' at each of them. The
  // cache folder was opened before, in the table the helper starts with.
  platform::useOwnFileTable();
  ContentMatcher matcher(share->store->searchText);
  // Without its buffers a helper takes no candidates: the others search them.
  if (!matcher.ready()) return 0;
  matcher.setFolder(share->folder);
  searchBatches(share, &matcher, false);
  return 0;
}

}  // namespace

uint32_t searchWorker(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  notify(store, work_message::kRunning, WORK_SEARCH);
  ItemArray& candidates = store->searchCandidates;
  int32_t count = candidates.count();
  {
    SharedSearch share{store, store->cacheFolder(), platform::createLock(),
                       new (std::nothrow) uint8_t[count > 0 ? count : 1], 0, 0, 0};
    ContentMatcher matcher(store->searchText);
    matcher.setFolder(share.folder);
    platform::Thread* helpers[kMostSearchThreads];
    int32_t helperCount = 0;
    if (share.lock && share.hits) {
      int32_t wanted = platform::processorCount();
      if (wanted > kMostSearchThreads) wanted = kMostSearchThreads;
      // Each thread should have a few batches to take.
      while (wanted > 1 && count < wanted * kCandidateBatch * 4) --wanted;
      for (; helperCount + 1 < wanted; ++helperCount) {
        helpers[helperCount] = platform::startThread(searchHelper, &share);
        if (!helpers[helperCount]) break;
      }
      searchBatches(&share, &matcher, true);
      for (int32_t i = 0; i < helperCount; ++i) {
        platform::waitForThread(helpers[i]);
        platform::closeThread(helpers[i]);
      }
      for (; share.stepped < count; ++share.stepped) notify(store, work_message::kStep, 0);
      // Room for every candidate was made at the start.
      for (int32_t i = 0; i < count; ++i) {
        if (share.hits[i]) store->searchHits.add(candidates.at(i));
      }
    } else {
      for (int32_t i = 0; i < count; ++i) {
        Document* candidate = static_cast<Document*>(candidates.at(i));
        if (matcher.contains(*store, candidate, true)) store->searchHits.add(candidate);
        notify(store, work_message::kStep, 0);
      }
    }
    delete[] share.hits;
    if (share.lock) platform::destroyLock(share.lock);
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
