#pragma once
#include <stddef.h>
#include <stdint.h>

#include "base/item_array.h"
#include "base/message_code.h"
#include "cache/domain.h"
#include "cache/host_index.h"
#include "cache/type_list.h"

namespace platform {
struct Folder;
}

struct IndexRecord;
class WorkListener;
class CacheDirectorySource;
namespace platform {
struct Thread;
}

// Where the hidden lists live: a bare name, so the system's folder for
// profile files.
constexpr const char* kHiddenListFile = "ZEVO.INI";

// The whole in-memory model of the cache. One store exists in the program;
// it is created at start and lives until the process ends. Its status is
// the result of construction: 0, or -1 (out of memory, the type table could
// not be built, a hidden list could not be read).
//
// Invariants: every document of the cache root is in exactly one domain, the
// one of its host, and no two of them have URLs equal without regard to
// case; the Search Results folder never owns a document; the first six
// entries of the type list are the built-in types in table order.
class DocumentStore : public NamedItem {
 public:
  // `hiddenListFile` names the INI file of the hidden lists (tests give a
  // file of their own).
  explicit DocumentStore(const char* hiddenListFile = kHiddenListFile);
  ~DocumentStore() override;

  // Empty until a valid directory was found.
  const char* cacheDirectory() const { return cacheDirectory_ ? cacheDirectory_ : ""; }
  // Setting it (each load does, before it starts a worker) opens it as the
  // folder its files are opened inside.
  bool setCacheDirectory(const char* directory);
  // That folder, for any thread; null when it could not be opened (files
  // are then opened by their paths).
  platform::Folder* cacheFolder() const { return cacheFolder_; }
  const char* profile() const { return profile_ ? profile_ : ""; }
  bool setProfile(const char* profile);
  const char* hiddenListFile() const { return hiddenListFile_ ? hiddenListFile_ : ""; }

  RootFolder cacheRoot;
  RootFolder searchResults;
  ItemArray hiddenFiles;  // URLs of hidden documents
  ItemArray hiddenHosts;  // names of hidden domains
  TypeList typeList;      // MIME types in order of first appearance

  uint8_t savedCheckFrequency = 0xFF;  // 0xFF: nothing saved
  int32_t offlinePromptAnswered = 0;

  // The one background worker: its handle (none when idle), the kind of the
  // work last started and where its messages go.
  platform::Thread* workerThread = nullptr;
  int32_t workKind = 0;
  WorkListener* notifyTarget = nullptr;
  char* searchText = nullptr;
  ItemArray searchCandidates;  // not owning
  // The documents a search found, in candidate order (not owning): the
  // worker's until it sets searchHitsReady (under the store lock), then the
  // UI thread's, which files them under the Search Results folder.
  ItemArray searchHits;
  bool searchHitsReady = false;

  // Where determineCacheDirectory asks; not owned.
  const CacheDirectorySource* directorySource = nullptr;
  // The thread that made the store: the UI thread, which alone waits for a
  // domain that the worker is preparing.
  uint32_t mainThreadId = 0;
  // The domain that the UI thread prepares in parts between which it
  // answers messages (DomainPreparation), else null. UI thread only.
  Domain* domainInUiHands = nullptr;
  // The domain the UI thread waits for the preparing pass to prepare, which
  // the pass takes before the others; taken (set back to null) by the pass.
  // Under the store lock.
  Domain* preparedFirst = nullptr;
  // True once a load has completed and the Hidden flags were applied: only
  // then do the flags cover every hidden entry, and only then may saving
  // rebuild the hidden lists from them.
  bool hiddenFlagsCurrent = false;
  // The cache root's domains by spelling while fileCacheIndex files a
  // reading; emptied by settleIndexEntries.
  HostIndex loadingHosts;

 private:
  char* cacheDirectory_ = nullptr;
  platform::Folder* cacheFolder_ = nullptr;
  char* profile_ = nullptr;
  char* hiddenListFile_ = nullptr;
};

// Reads the index of the store's cache directory and files every entry under
// the cache root, the directory being listed meanwhile. The entries of one
// reading are collected first; settleIndexEntries must follow (also after a
// stop) to restore the store's order, resolve duplicate URLs and number the
// types met. The result of readCacheIndex.
MessageCode fileCacheIndex(DocumentStore* store);
// Which entries a part of the index is: those whose host (`length` bytes,
// not NUL-terminated) `take` accepts. It is asked for every entry that
// makes a document, in the index's order. `made`, when given, is told of
// each document made, with its entry, before the files are looked up (the
// document may be dropped later); false stops the reading with -1.
struct HostSelection {
  bool (*take)(const char* host, size_t length, void* user);
  void* user;
  bool (*made)(const IndexRecord& record, const Document& document, void* user) = nullptr;
};
// fileCacheIndex for the entries of the selected hosts alone, listing the
// directory only for their files (readCacheIndexPart). Every document of a
// host lies in its domain: a selection of whole hosts files, after
// settleIndexEntries, exactly the domains a whole load files for them.
// The types of the entries left out are not met: a reading part by part
// numbers the types first (TypeList::Numbering::AtOnce) to keep their names.
MessageCode fileCacheIndexPart(DocumentStore* store, const HostSelection& selection);
// Sorts every domain of the cache root by URL and keeps one document per URL
// (without regard to case): the one accessed last, the one read later on
// equal dates. The order is that of filing each entry at once as it is read.
// A type that the reading met for the first time gets its number only when
// a document of it is filed as that filing would have filed it (its file is
// listed, and no document of its URL accessed later was read before it), in
// the order in which those documents were read.
void settleIndexEntries(DocumentStore* store);

// The domain of the host (without regard to case), or null.
Domain* findDomain(const RootFolder& root, const char* host);
// The document with this URL (without regard to case), or null; `domain`
// receives the domain it was looked for in (null when the host has none).
Document* findDocument(const RootFolder& root, const char* url, Domain** domain = nullptr);
// Files the document under the domain of its host, creating the domain when
// needed. The document's position in its domain, or -1 (out of memory, or
// a URL without host); `domain` receives the domain.
int32_t insertDocument(RootFolder* root, Document* document, Domain** domain = nullptr);
// Destroys the domains that hold no document.
void dropEmptyDomains(RootFolder* root);
