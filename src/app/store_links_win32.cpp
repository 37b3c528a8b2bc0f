#include "app/store_links_win32.h"

#include "app/command_states.h"

// The program runs without a store until the cache model is part of it: an
// empty store, and a cache that is never found, which the program reports
// and survives as it does for a missing cache directory.

MessageCode createProgramStore() { return kSuccess; }

MessageCode loadProgramCache(HWND) { return kNoValidCacheDirectory; }

const SettingsSaveHooks* storeSaveHooks() { return nullptr; }

int32_t runningWorkKind() { return work_kind::kNone; }

void keepSearchResultsInTree(bool) {}

bool searchResultsHaveTreeItem() { return false; }

bool searchResultsHaveDomains() { return false; }

void dropEmptyDomains(bool, bool) {}

void clearSearchResults() {}

void unhideAllItems() {}
