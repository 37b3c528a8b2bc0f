/*
 * Refills a document store from a cache directory and starts the background preparation of what
 * was read. Control runs from loadCache through loadDocuments, which empties the store, asks the
 * directory source for a profile and folder, files the index and marks hidden items. The steps
 * share the store's state, so each failure ends the chain and is returned to the caller. The
 * worker is started last, once the store is filled.
 */
#include "cache/cache_loader.h"

#include "cache/cache_index.h"
#include "cache/document_store.h"
#include "cache/hidden_lists.h"
#include "cache/preparation.h"
#include "cache/store_lock.h"
#include "format/string_helpers.h"

namespace {

constexpr int32_t kPathCapacity = 260;

void emptyStore(DocumentStore* store) {
  if (store->cacheRoot.count() == 0) return;
  // The results go before the domains below are emptied, because that destroys the documents.
  store->searchResults.removeAllNested();
  // The documents of a search that ended without its results filed yet
  // are about to go.
  {
    StoreLockHolder hold;
    store->searchHits.removeAll();
    store->searchHitsReady = false;
  }
  RootFolder& root = store->cacheRoot;
  for (int32_t i = 0; i < root.count(); ++i) {
    Domain* domain = root.domain(i);
    domain->removeAll();
    setPreparation(domain, Preparation::None);
  }
}

}  // namespace

void FixedCacheDirectory::profileSelection(char* out, int32_t capacity) const { copyBounded(out, "", capacity); }

void FixedCacheDirectory::cacheDirectory(const char*, char* out, int32_t capacity) const {
  copyBounded(out, directory_, capacity);
}

MessageCode determineCacheDirectory(DocumentStore* store) {
  if (!store->directorySource) return kNoValidCacheDirectory;
  char selection[kPathCapacity];
  store->directorySource->profileSelection(selection, kPathCapacity);
  if (!store->setProfile(selection)) return kOutOfMemory;
  char directory[kPathCapacity];
  store->directorySource->cacheDirectory(store->profile(), directory, kPathCapacity);
  // The directory is stored only after this test, so a failed one leaves the former value in
  // place, although the profile has already changed.
  if (!isValidCacheDirectory(directory, store->directorySource->indexNames())) return kNoValidCacheDirectory;
  return store->setCacheDirectory(directory) ? kSuccess : kOutOfMemory;
}

MessageCode loadDocuments(DocumentStore* store) {
  if (store->status() != 0) return store->status();
  if (workerBusy(store)) return kSuccess;
  // Cleared before the first step that can fail and set again only after both markings, so an
  // early return leaves it false.
  store->hiddenFlagsCurrent = false;
  emptyStore(store);
  MessageCode result = determineCacheDirectory(store);
  if (result != kSuccess) return result;
  result = fileCacheIndex(store);
  // Runs even when the reading failed, so that documents filed before the failure do not keep a
  // type number that is still waiting.
  settleIndexEntries(store);
  if (result != kSuccess) return result;
  markHiddenHosts(store);
  markHiddenFiles(store);
  store->hiddenFlagsCurrent = true;
  return kSuccess;
}

MessageCode loadCache(DocumentStore* store, WorkListener* listener) {
  if (store->status() != 0) return store->status();
  if (workerBusy(store)) return kSuccess;
  MessageCode result = loadDocuments(store);
  if (result != kSuccess) return result;
  store->notifyTarget = listener;
  return startWork(store, WORK_PREPARE, store->cacheRoot.count(), prepareWorker);
}
