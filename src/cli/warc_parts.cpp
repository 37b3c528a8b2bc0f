#include "cli/warc_parts.h"

#include <string.h>

#include <new>

#include "base/item_array.h"
#include "cache/cache_index.h"
#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "cli/host_counter.h"
#include "cli/index_codings.h"
#include "extract/url.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

// A host as the index spells it, NUL-terminated for the comparisons.
class HostText {
 public:
  HostText(const char* host, size_t length) {
    text_ = length < sizeof room_ ? room_ : new (std::nothrow) char[length + 1];
    if (!text_) return;
    memcpy(text_, host, length);
    text_[length] = 0;
  }
  ~HostText() {
    if (text_ != room_) delete[] text_;
  }
  HostText(const HostText&) = delete;
  HostText& operator=(const HostText&) = delete;
  const char* text() const { return text_; }

 private:
  char room_[256];
  char* text_;
};

// The first reading: every type in the order a whole load meets it, and
// the hosts of the first part.
struct Survey {
  TypeList* types;
  HostCounter* first;
  bool failed = false;
};

bool surveyPair(const IndexRecord& record, char* url, void* user) {
  Survey* survey = static_cast<Survey*>(user);
  replaceByte(url, '\\', '/');
  UrlLandmarks parts;
  locateUrlLandmarks(url, &parts);
  // As a document is made: an entry without a scheme or a host meets no type.
  if (!parts.schemeLength || !parts.host) return true;
  TypeList::Type type;
  HostText host(parts.host, parts.hostLength);
  if (!host.text() || !survey->types->find(record.contentType, TypeList::Numbering::AtOnce, &type)) {
    survey->failed = true;
    return false;
  }
  survey->first->add(host.text());
  return !survey->first->failed();
}

// The hosts of one part: above the last host of the part before (none for
// the first part) up to its own last host; the hosts above are counted for
// the next part.
struct PartHosts {
  const NamedItem* after;
  const NamedItem* last;
  HostCounter* next;
  const HostCounter* order;
  IndexCodings* codings;  // told of each document made
};

bool noteMadeCodings(const IndexRecord& record, const Document& document, void* user) {
  return static_cast<PartHosts*>(user)->codings->addMade(record, document);
}

bool takePartHost(const char* hostText, size_t length, void* user) {
  PartHosts* part = static_cast<PartHosts*>(user);
  HostText host(hostText, length);
  if (!host.text() || !part->last) return false;
  if (part->after && part->order->compare(part->after, host.text()) >= 0) return false;
  if (part->order->compare(part->last, host.text()) >= 0) return true;
  part->next->add(host.text());
  return false;
}

uint32_t prepareDomains(void* user) {
  DocumentStore* store = static_cast<DocumentStore*>(user);
  platform::useOwnFileTable();
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  return 0;
}

// The titles of every domain of the part, read on a thread per processor.
void prepareEveryDomain(DocumentStore* store) {
  constexpr int32_t kMostHelpers = 31;
  platform::Thread* helpers[kMostHelpers];
  int32_t helperCount = 0;
  int32_t wanted = platform::processorCount() - 1;
  while (helperCount < wanted && helperCount < kMostHelpers &&
         (helpers[helperCount] = platform::startThread(prepareDomains, store)) != nullptr) {
    ++helperCount;
  }
  for (int32_t i = 0; i < store->cacheRoot.count(); ++i) prepareDomain(store, store->cacheRoot.domain(i));
  for (int32_t i = 0; i < helperCount; ++i) {
    platform::waitForThread(helpers[i]);
    platform::closeThread(helpers[i]);
  }
}

// A copy of the part's last host: the next part starts after it.
NamedItem* copyOf(const NamedItem* host) {
  if (!host) return nullptr;
  NamedItem* copy = new (std::nothrow) NamedItem(host->name());
  if (copy && copy->status() != 0) {
    delete copy;
    return nullptr;
  }
  return copy;
}

WarcExportResult cacheFailed(MessageCode failure, MessageCode* cacheFailure) {
  *cacheFailure = failure;
  WarcExportResult result = {ExportFailure::Cache, 0, 0, ""};
  return result;
}

// One part's reading into the store's cache root: the hosts after `after`
// that `hosts` counted, while the next part's hosts are counted.
struct PartReading {
  DocumentStore* store = nullptr;
  bool withTitles = false;
  NamedItem* after = nullptr;    // owned; null for the first part
  HostCounter* hosts = nullptr;  // owned
  HostCounter* next = nullptr;   // owned until taken
  IndexCodings* codings = nullptr;
  MessageCode result = kSuccess;

  ~PartReading() {
    delete after;
    delete hosts;
    delete next;
    delete codings;
  }
};

void readPart(PartReading* reading, int32_t partEntries) {
  DocumentStore* store = reading->store;
  reading->next = new (std::nothrow) HostCounter(partEntries);
  reading->codings = new (std::nothrow) IndexCodings;
  if (!reading->next || !reading->codings) {
    reading->result = kOutOfMemory;
    return;
  }
  PartHosts part{reading->after, reading->hosts->last(), reading->next, reading->hosts, reading->codings};
  // The codings come with the documents: the index is read once per part.
  MessageCode read = fileCacheIndexPart(store, HostSelection{takePartHost, &part, noteMadeCodings});
  settleIndexEntries(store);
  if (read == kSuccess && reading->next->failed()) read = kOutOfMemory;
  if (read == kSuccess) reading->codings->settleMade(store->cacheRoot);
  if (read == kSuccess && reading->withTitles) prepareEveryDomain(store);
  reading->result = read;
}

// One part's records written on a thread of its own while the calling
// thread reads the next part: every part is then read on the same thread,
// whose memory the next part takes again once a part is gone.
struct PartWriting {
  WarcArchive* archive;
  const DocumentStore* store;
  const RootFolder* root;
  const IndexCodings* codings;
  ExportListener* listener;
  int32_t later;
  bool written = false;
};

uint32_t writePart(void* user) {
  PartWriting* writing = static_cast<PartWriting*>(user);
  writing->written =
      writing->archive->append(*writing->store, *writing->root, *writing->codings, writing->listener, writing->later);
  return 0;
}

// The reading that follows `done`: the hosts after its last, which it
// counted; null when there are none or memory ran out (`failed` says).
PartReading* followingReading(PartReading* done, bool* failed) {
  *failed = false;
  if (!done->next->last()) return nullptr;
  PartReading* following = new (std::nothrow) PartReading;
  NamedItem* after = copyOf(done->hosts->last());
  if (!following || !after) {
    delete following;
    delete after;
    *failed = true;
    return nullptr;
  }
  following->store = done->store;
  following->withTitles = done->withTitles;
  following->after = after;
  following->hosts = done->next;
  done->next = nullptr;
  return following;
}

// The domains of the store's cache root, taken out into a root of their
// own, so that the next part can be read meanwhile.
RootFolder* takeDomains(DocumentStore* store) {
  RootFolder* root = new (std::nothrow) RootFolder(0, true);
  if (!root || root->status() != 0 || !root->reserve(store->cacheRoot.count())) {
    delete root;
    return nullptr;
  }
  while (store->cacheRoot.count() > 0) root->insertAt(root->count(), store->cacheRoot.detachAt(0));
  return root;
}

}  // namespace

WarcExportResult exportWarcByParts(DocumentStore* store, const WarcExport& request, int32_t partEntries,
                                   ExportListener* listener, MessageCode* cacheFailure) {
  *cacheFailure = kSuccess;
  if (store->status() != 0) return cacheFailed(store->status(), cacheFailure);
  MessageCode read = determineCacheDirectory(store);
  if (read != kSuccess) return cacheFailed(read, cacheFailure);
  const IndexNames names = store->directorySource ? store->directorySource->indexNames() : IndexNames::WindowsOnly;
  PartReading* reading = new (std::nothrow) PartReading;
  if (!reading) return cacheFailed(kOutOfMemory, cacheFailure);
  reading->store = store;
  reading->withTitles = request.withTitles;
  reading->hosts = new (std::nothrow) HostCounter(partEntries);
  if (!reading->hosts) read = kOutOfMemory;
  Survey survey{&store->typeList, reading->hosts};
  if (read == kSuccess) read = readEveryIndexPair(store->cacheDirectory(), surveyPair, &survey, names);
  if (read == kSuccess && (survey.failed || reading->hosts->failed())) read = kOutOfMemory;
  const int64_t entries = read == kSuccess ? reading->hosts->seen() : 0;
  // The first part before the file: a cache that cannot be read leaves
  // none. A cache without entries is still listed, as a load lists it.
  store->cacheRoot.removeAll();
  if (read == kSuccess) {
    readPart(reading, partEntries);
    read = reading->result;
  }
  if (read != kSuccess) {
    delete reading;
    store->cacheRoot.removeAll();
    return cacheFailed(read, cacheFailure);
  }
  WarcArchive archive(request);
  int64_t counted = 0;
  if (archive.open()) {
    while (reading) {
      counted += reading->hosts->entries();
      const int64_t later = entries - counted;
      RootFolder* part = takeDomains(store);
      bool failed = false;
      PartReading* following = part ? followingReading(reading, &failed) : nullptr;
      if (!part || failed) {
        archive.fail(ExportFailure::Memory);
        delete part;
        break;
      }
      // The next part is read while this one is written.
      PartWriting writing{&archive,         store,    part,
                          reading->codings, listener, later > INT32_MAX ? INT32_MAX : static_cast<int32_t>(later)};
      platform::Thread* thread = following ? platform::startThread(writePart, &writing) : nullptr;
      if (!thread) writePart(&writing);
      if (following && (thread || writing.written)) readPart(following, partEntries);
      if (thread) {
        platform::waitForThread(thread);
        platform::closeThread(thread);
      }
      const bool written = writing.written;
      delete part;
      delete reading;
      reading = following;
      if (!written) break;
      if (reading && reading->result != kSuccess) {
        *cacheFailure = reading->result;
        archive.fail(ExportFailure::Cache);
        break;
      }
      if (reading && request.interrupted && request.interrupted()) {
        archive.fail(ExportFailure::Interrupted);
        break;
      }
    }
  }
  delete reading;
  store->cacheRoot.removeAll();
  return archive.finish();
}
