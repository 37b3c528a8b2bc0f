/*
 * Holds the process's one document store and passes the main window's requests on to it.
 * createProgramStore comes first: it publishes the store here and to the views, and
 * loadProgramCache and startProgramSearch then give it work together with a listener bound to the
 * window. While there is no store, the functions that need one do nothing or answer success, zero
 * or false, so their callers need no check. The store finds its cache directory through a source
 * object defined here.
 */
#include "app/store_links_win32.h"

#include <new>

#include "app/command_line.h"
#include "app/command_states.h"
#include "base/named_item.h"
#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/hidden_lists.h"
#include "cache/preparation.h"
#include "format/string_helpers.h"
#include "platform/platform.h"
#include "profile/profile_discovery.h"
#include "search/content_search.h"
#include "toolkit/offline_setting_win32.h"
#include "toolkit/work_listener_win32.h"
#include "views/viewed_store.h"

namespace {

// The program's cache directory: the one named on the command line for
// this run, else the one of the browser profile in use, or the one the user
// chose (the value "Cache" of the program's key).
class ProgramCacheDirectory : public CacheDirectorySource {
 public:
  void profileSelection(char* out, int32_t capacity) const override {
    ProfileText selection;
    copyBounded(out, getProfileSelection(selection), capacity);
  }
  void cacheDirectory(const char* selection, char* out, int32_t capacity) const override {
    // A directory named for this run wins whatever the selection is. An empty text means that none
    // was named.
    if (*runCacheDirectory()) {
      copyBounded(out, runCacheDirectory(), capacity);
      return;
    }
    ProfileText directory;
    // A failed lookup gives an empty directory, so the uninitialised local text is never copied
    // out.
    copyBounded(out, getCacheDirectory(selection, directory) ? directory : "", capacity);
  }
};

const ProgramCacheDirectory programDirectorySource;
const char* hiddenListFile = kHiddenListFile;
// The one store of the program; it lives until the process ends.
DocumentStore* theProgramStore = nullptr;

// The worker posts through the listener until it ends, and a worker that
// still runs ends with the process: a listener is never destroyed.
WorkListener* listenerFor(HWND window) {
  // One listener is kept and reused as long as the window stays the same. For another window a new
  // one is made and the old one is left allocated. After a failed allocation the pointer is null,
  // so the next call tries again.
  static WindowWorkListener* listener = nullptr;
  static HWND listenerWindow = nullptr;
  if (!listener || listenerWindow != window) {
    listener = new (std::nothrow) WindowWorkListener(window);
    listenerWindow = window;
  }
  return listener;
}

void saveStoreHiddenLists(void*) {
  if (theProgramStore) saveHiddenLists(theProgramStore);
}

void resetStoreOfflineSetting(void*) {
  if (theProgramStore) resetOfflineSetting(theProgramStore);
}

// The context is null because both hooks reach the store through theProgramStore.
const SettingsSaveHooks kStoreSaveHooks = {saveStoreHiddenLists, resetStoreOfflineSetting, nullptr};

}  // namespace

DocumentStore* programStore() { return theProgramStore; }

const CacheDirectorySource* programCacheDirectorySource() { return &programDirectorySource; }

// Only the pointer is kept, so the text must stay valid until the store has been created.
void setProgramHiddenListFile(const char* file) { hiddenListFile = file ? file : kHiddenListFile; }

MessageCode createProgramStore() {
  DocumentStore* store = new (std::nothrow) DocumentStore(hiddenListFile);
  if (!store) return kOutOfMemory;
  // An allocated store can still have failed to set itself up. Its code is read before the delete,
  // and neither theProgramStore nor the views ever see it.
  if (store->status() != 0) {
    MessageCode code = store->status();
    delete store;
    return code;
  }
  store->directorySource = &programDirectorySource;
  theProgramStore = store;
  setViewedStore(store);
  return kSuccess;
}

void destroyProgramStore() {
  if (!theProgramStore) return;
  // The worker uses the store, so its end is awaited before anything is taken down. The views let
  // go of the store before it is deleted, which keeps them from holding a dangling pointer.
  if (theProgramStore->workerThread) platform::waitForThread(theProgramStore->workerThread);
  workerBusy(theProgramStore);
  setViewedStore(nullptr);
  delete theProgramStore;
  theProgramStore = nullptr;
}

MessageCode loadProgramCache(HWND window) {
  if (!theProgramStore) return kSuccess;
  WorkListener* listener = listenerFor(window);
  if (!listener) return kOutOfMemory;
  return loadCache(theProgramStore, listener);
}

MessageCode startProgramSearch(HWND window, const char* text, ItemArray* candidates) {
  if (!theProgramStore) {
    // This function owns the candidates from the call on, so each early return must delete them,
    // even the one that reports success.
    delete candidates;
    return kSuccess;
  }
  WorkListener* listener = listenerFor(window);
  if (!listener) {
    delete candidates;
    return kOutOfMemory;
  }
  return startSearch(theProgramStore, listener, text, candidates);
}

void fileProgramSearchResults() {
  if (theProgramStore) fileSearchResults(theProgramStore);
}

// The table is handed out even when there is no store; each hook checks for itself.
const SettingsSaveHooks* storeSaveHooks() { return &kStoreSaveHooks; }

int32_t runningWorkKind() { return theProgramStore ? workerBusy(theProgramStore) : 0; }

bool refuseWhenBusy(int32_t kinds) {
  if (!isRefusedWhenBusy(kinds, runningWorkKind())) return false;
  MessageBeep(0);
  return true;
}

void keepSearchResultsInTree(bool keep) {
  if (!theProgramStore) return;
  if (keep) {
    theProgramStore->searchResults.addFlags(item_flags::kKeepInTree);
  } else {
    theProgramStore->searchResults.clearFlags(item_flags::kKeepInTree);
  }
}

bool searchResultsHaveTreeItem() { return theProgramStore && theProgramStore->searchResults.treeItem != 0; }

bool searchResultsHaveDomains() { return theProgramStore && theProgramStore->searchResults.count() > 0; }

void dropEmptyDomains(bool underCacheRoot, bool underSearchResults) {
  if (!theProgramStore) return;
  // This picks the overload that takes one root, not this function again.
  if (underCacheRoot) dropEmptyDomains(&theProgramStore->cacheRoot);
  if (underSearchResults) dropEmptyDomains(&theProgramStore->searchResults);
}

void clearSearchResults() {
  if (theProgramStore) theProgramStore->searchResults.removeAllNested();
}

void unhideAllItems() {
  if (theProgramStore) unhideAll(theProgramStore);
}
