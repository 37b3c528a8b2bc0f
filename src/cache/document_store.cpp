#include "cache/document_store.h"

#include <string.h>

#include <new>

#include "base/grown_array.h"
#include "cache/cache_index.h"
#include "cache/cache_loader.h"
#include "cache/hidden_lists.h"
#include "cache/store_lock.h"
#include "cache/type_table.h"
#include "extract/url.h"
#include "format/string_helpers.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kListRoom = 10;
constexpr uint32_t kCacheRootName = 3;
constexpr uint32_t kSearchResultsName = 4;
// The nibble of the flags word that says which commands apply to an item.
constexpr uint32_t kCommandNibble = 0xF0000;

constexpr ItemArray::Options kSortedTexts{true, true, false};
constexpr ItemArray::Options kDocumentReferences{false, false, false};

// The domain of the host in the root, created at its sorted place when
// there is none; null when memory ran out.
Domain* domainForHost(RootFolder* root, const char* host) {
  int32_t index;
  if (root->findKey(host, &index)) return root->domain(index);
  Domain* domain = new (std::nothrow) Domain(host, root->domainsOwnDocuments());
  if (!domain) return nullptr;
  if (domain->status() != 0 || root->insertAt(index, domain) < 0) {
    delete domain;
    return nullptr;
  }
  return domain;
}

// Whether two names compare equal. Where the collation is the byte order of
// lowered texts, equal names have equal lengths and lower alike byte by
// byte, compared from the end, where the URLs of one host differ.
bool sameNames(const Domain& domain, const NamedItem* a, const NamedItem* b, const unsigned char* lower) {
  if (!lower) return domain.compareItems(a, b) == 0;
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a->name());
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b->name());
  size_t length = strlen(a->name());
  if (strlen(b->name()) != length) return false;
  while (length > 0) {
    --length;
    if (x[length] != y[length] && lower[x[length]] != lower[y[length]]) return false;
  }
  return true;
}

// A document that filing each entry at once would have filed: its type
// counts for the numbering.
void noteFiled(TypeList* types, const Document& document) { types->noteKept(document.typeNumber()); }

// Keeps the survivor of a run of equal URLs, which lie in reading order
// after a stable sort: a later entry replaces the one kept unless that one
// was accessed later. Filing each entry at once would have filed the first
// of a run and every entry that replaced the one kept then.
void dropDuplicateUrls(Domain* domain, TypeList* types) {
  if (domain->count() == 0) return;
  const unsigned char* lower = platform::collationFoldTable();
  int32_t kept = 0;
  noteFiled(types, *domain->document(0));
  for (int32_t i = 1; i < domain->count();) {
    if (!sameNames(*domain, domain->at(kept), domain->at(i), lower)) {
      kept = i++;
      noteFiled(types, *domain->document(kept));
      continue;
    }
    if (domain->document(kept)->lastAccessed() > domain->document(i)->lastAccessed()) {
      domain->removeAt(i);
    } else {
      noteFiled(types, *domain->document(i));
      domain->removeAt(kept);
      // The later entry has moved into the survivor's place.
    }
  }
}

// Numbers the types the reading met, in the order of their first filed
// documents, and gives the documents of those types their numbers.
void numberReadTypes(RootFolder* root, TypeList* types) {
  types->numberWaitingTypes();
  for (int32_t i = 0; i < root->count(); ++i) {
    Domain* domain = root->domain(i);
    for (int32_t j = 0; j < domain->count(); ++j) {
      Document* document = domain->document(j);
      if (document->typeNumber() < 0) document->settleTypeNumber(types->settledNumber(document->typeNumber()));
    }
  }
  types->endReading();
}

}  // namespace

DocumentStore::DocumentStore(const char* hiddenListFile)
    : NamedItem(""),
      cacheRoot(kCacheRootName, true),
      searchResults(kSearchResultsName, false),
      hiddenFiles(nullptr, kListRoom, kListRoom, kSortedTexts),
      hiddenHosts(nullptr, kListRoom, kListRoom, kSortedTexts),
      searchCandidates(nullptr, kListRoom, kListRoom, kDocumentReferences),
      searchHits(nullptr, kListRoom, kListRoom, kDocumentReferences),
      mainThreadId(platform::currentThreadId()) {
  cacheRoot.addFlags(item_flags::kKeepInTree);
  cacheDirectory_ = duplicateOrEmpty("");
  profile_ = duplicateOrEmpty("");
  hiddenListFile_ = duplicateOrEmpty(hiddenListFile);
  if (status() != 0 || cacheRoot.status() != 0 || searchResults.status() != 0 || hiddenFiles.status() != 0 ||
      hiddenHosts.status() != 0 || typeList.status() != 0 || searchCandidates.status() != 0 ||
      searchHits.status() != 0 || !cacheDirectory_ || !profile_ || !hiddenListFile_ || !storeLockReady() ||
      !buildTypeTable(&typeList)) {
    setStatus(-1);
    return;
  }
  setStatus(readHiddenLists(this));
}

DocumentStore::~DocumentStore() {
  platform::closeCacheFolder(cacheFolder_);
  releaseText(cacheDirectory_);
  releaseText(profile_);
  releaseText(hiddenListFile_);
  releaseText(searchText);
}

// The folder is opened with the directory, while no worker runs (each load
// sets it before starting one), so that reading it takes no lock: every
// page's preparation asks for it.
bool DocumentStore::setCacheDirectory(const char* directory) {
  platform::closeCacheFolder(cacheFolder_);
  cacheFolder_ = nullptr;
  if (!replaceText(&cacheDirectory_, directory)) return false;
  if (*cacheDirectory_) cacheFolder_ = platform::openCacheFolder(cacheDirectory_);
  return true;
}

bool DocumentStore::setProfile(const char* profile) { return replaceText(&profile_, profile); }

namespace {

// The document of an index entry, or null for an entry that makes none (no
// scheme or no host); `host` then points to its host inside its URL. False
// when memory ran out.
bool makeEntryDocument(DocumentStore* store, const IndexRecord& record, char* url, Document** made,
                       UrlLandmarks* parts) {
  *made = nullptr;
  replaceByte(url, '\\', '/');
  Document* document = createDocument(record, url, &store->typeList, parts, TypeList::Numbering::WhenKept);
  if (!document) return false;
  if (document->status() != 0) {
    bool goOn = document->status() != -1;
    delete document;
    return goOn;
  }
  *made = document;
  return true;
}

// Files a made document at the end of its host's domain; settleIndexEntries
// sorts the domain once. False when memory ran out (the document is then
// destroyed).
bool fileEntryDocument(DocumentStore* store, Document* document, const char* hostText, size_t hostLength) {
  // The host is looked up where it stands in the URL, and copied only for a
  // domain the index does not know yet.
  Domain* domain = store->loadingHosts.find(hostText, hostLength);
  if (!domain) {
    char* host = new (std::nothrow) char[hostLength + 1];
    if (host) {
      memcpy(host, hostText, hostLength);
      host[hostLength] = 0;
      domain = domainForHost(&store->cacheRoot, host);
      delete[] host;
    }
    // The index only saves searches: a domain it cannot take is still found.
    if (domain && !store->loadingHosts.find(domain->name())) store->loadingHosts.add(domain);
  }
  if (!domain || domain->insertAt(domain->count(), document) < 0) {
    delete document;
    return false;
  }
  domain->setFlags((domain->flags() & ~kCommandNibble) | item_flags::kHideable);
  return true;
}

// The documents made while the cache directory is being listed, waiting to
// learn whether their files exist.
struct MadeEntries {
  struct Entry {
    Document* document;
    const char* host;
    size_t hostLength;
  };
  DocumentStore* store;
  const HostSelection* selection = nullptr;
  Entry* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  ~MadeEntries() {
    // The ones a stop left unfiled.
    for (int32_t i = 0; i < count; ++i) delete entries[i].document;
    delete[] entries;
  }
};

bool makeEntry(const IndexRecord& record, char* url, void* user, const char** fileName) {
  MadeEntries* made = static_cast<MadeEntries*>(user);
  *fileName = nullptr;
  Document* document;
  UrlLandmarks parts;
  if (made->selection) {
    // The landmarks the document would be made with: an entry without a
    // host makes none, and one of a host not selected is not made.
    replaceByte(url, '\\', '/');
    locateUrlLandmarks(url, &parts);
    if (!parts.schemeLength || !parts.host) return true;
    if (!made->selection->take(parts.host, parts.hostLength, made->selection->user)) return true;
  }
  if (!makeEntryDocument(made->store, record, url, &document, &parts)) return false;
  if (!document) return true;
  if (!growArray(&made->entries, made->count, &made->capacity, made->count + 1)) {
    delete document;
    return false;
  }
  made->entries[made->count++] = MadeEntries::Entry{document, parts.host, parts.hostLength};
  *fileName = document->localFileName();
  const HostSelection* selection = made->selection;
  return !selection || !selection->made || selection->made(record, *document, selection->user);
}

bool keepEntry(int32_t number, const char* listedName, void* user) {
  MadeEntries* made = static_cast<MadeEntries*>(user);
  MadeEntries::Entry& entry = made->entries[number];
  Document* document = entry.document;
  entry.document = nullptr;
  if (!listedName) {
    delete document;
    return true;
  }
  // Found without regard to case, the file is read under the name it was
  // found by: on a Unix copy whose subfolder is spelt otherwise, the
  // index's name opens nothing.
  if (strcmp(listedName, document->localFileName()) != 0 && !document->setFileNameOnDisk(listedName)) {
    delete document;
    return false;
  }
  return fileEntryDocument(made->store, document, entry.host, entry.hostLength);
}

}  // namespace

MessageCode fileCacheIndex(DocumentStore* store) {
  MadeEntries made;
  made.store = store;
  IndexNames names = store->directorySource ? store->directorySource->indexNames() : IndexNames::WindowsOnly;
  return readCacheIndexStaged(store->cacheDirectory(), StagedIndexConsumer{makeEntry, keepEntry}, &made, names);
}

MessageCode fileCacheIndexPart(DocumentStore* store, const HostSelection& selection) {
  MadeEntries made;
  made.store = store;
  made.selection = &selection;
  IndexNames names = store->directorySource ? store->directorySource->indexNames() : IndexNames::WindowsOnly;
  return readCacheIndexPart(store->cacheDirectory(), StagedIndexConsumer{makeEntry, keepEntry}, &made, names);
}

namespace {

// The domains sorted by URL on a thread per processor, each domain by one
// thread: the sorts were most of a large load's time after the reading.
// `equalUrls` receives, per domain, whether two of its URLs are alike.
class DomainSorts {
 public:
  DomainSorts(RootFolder& root, bool* equalUrls) : root_(root), equalUrls_(equalUrls) {}

  void run() {
    constexpr int32_t kMostHelpers = 15;
    // Below this many documents a thread costs more than it saves.
    constexpr int32_t kDocumentsPerHelper = 4096;
    int32_t documents = root_.countNested();
    int32_t wanted = platform::processorCount() - 1;
    if (wanted > documents / kDocumentsPerHelper) wanted = documents / kDocumentsPerHelper;
    if (wanted > kMostHelpers) wanted = kMostHelpers;
    platform::Thread* helpers[kMostHelpers];
    int32_t helperCount = 0;
    if (wanted > 0) lock_ = platform::createLock();
    while (lock_ && helperCount < wanted && (helpers[helperCount] = platform::startThread(sortOnThread, this))) {
      ++helperCount;
    }
    sortClaimed();
    for (int32_t i = 0; i < helperCount; ++i) {
      platform::waitForThread(helpers[i]);
      platform::closeThread(helpers[i]);
    }
    if (lock_) platform::destroyLock(lock_);
  }

 private:
  static uint32_t sortOnThread(void* user) {
    static_cast<DomainSorts*>(user)->sortClaimed();
    return 0;
  }

  // A few domains at a time, claimed under the lock.
  void sortClaimed() {
    constexpr int32_t kClaim = 8;
    for (;;) {
      if (lock_) platform::acquireLock(lock_);
      int32_t first = next_;
      next_ += kClaim;
      if (lock_) platform::releaseLock(lock_);
      if (first >= root_.count()) return;
      int32_t end = first + kClaim < root_.count() ? first + kClaim : root_.count();
      for (int32_t i = first; i < end; ++i) equalUrls_[i] = root_.domain(i)->sortStableByName();
    }
  }

  RootFolder& root_;
  bool* equalUrls_;
  platform::Lock* lock_ = nullptr;
  int32_t next_ = 0;
};

}  // namespace

void settleIndexEntries(DocumentStore* store) {
  // Domains may be dropped from here on.
  store->loadingHosts.clear();
  RootFolder& root = store->cacheRoot;
  // Without memory for the answers the domains are sorted one by one below.
  bool* equalUrls = new (std::nothrow) bool[root.count() > 0 ? root.count() : 1];
  if (equalUrls) DomainSorts(root, equalUrls).run();
  for (int32_t i = 0; i < root.count(); ++i) {
    Domain* domain = root.domain(i);
    if (equalUrls ? equalUrls[i] : domain->sortStableByName()) {
      dropDuplicateUrls(domain, &store->typeList);
    } else {
      for (int32_t j = 0; j < domain->count(); ++j) noteFiled(&store->typeList, *domain->document(j));
    }
  }
  delete[] equalUrls;
  numberReadTypes(&root, &store->typeList);
}

Domain* findDomain(const RootFolder& root, const char* host) {
  int32_t index;
  if (!host || !root.findKey(host, &index)) return nullptr;
  return root.domain(index);
}

Document* findDocument(const RootFolder& root, const char* url, Domain** domain) {
  if (domain) *domain = nullptr;
  ParsedUrl parsed;
  if (parseUrl(&parsed, url) != 0 || !parsed.host) return nullptr;
  Domain* found = findDomain(root, parsed.host);
  if (domain) *domain = found;
  int32_t index;
  if (!found || !found->findKey(url, &index)) return nullptr;
  return found->document(index);
}

int32_t insertDocument(RootFolder* root, Document* document, Domain** domain) {
  if (domain) *domain = nullptr;
  ParsedUrl parsed;
  if (parseUrl(&parsed, document->name()) != 0 || !parsed.host) return -1;
  Domain* target = domainForHost(root, parsed.host);
  if (!target) return -1;
  if (domain) *domain = target;
  return target->add(document);
}

void dropEmptyDomains(RootFolder* root) {
  for (int32_t i = root->count() - 1; i >= 0; --i) {
    if (root->domain(i)->count() == 0) root->removeAt(i);
  }
}
