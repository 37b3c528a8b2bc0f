#pragma once
#include <windows.h>

#include <stdint.h>

#include "app/settings_win32.h"
#include "base/message_code.h"

// What the main window asks of the one DocumentStore and its worker.

class CacheDirectorySource;
class DocumentStore;
class ItemArray;

// The program's one store, made at start; null when it could not be made.
DocumentStore* programStore();

// Where the program's store finds its cache directory: the browser
// profile in use and its cache, or the program's own "Cache" value.
const CacheDirectorySource* programCacheDirectorySource();
// The file of the hidden lists of the store made next; null restores
// "ZEVO.INI" (tests give a file of their own).
void setProgramHiddenListFile(const char* file);
// Creates the program's store; its status (0 when made), -1 when it could
// not be allocated. A store that failed is destroyed and none is kept.
MessageCode createProgramStore();
// Destroys the program's store once its worker has ended, for tests that
// made it: the program's own store lives until the process ends. The
// windows that show it must be gone.
void destroyProgramStore();
// Reads the cache index into the store and starts the preparing worker,
// announcing the work to `window` first.
MessageCode loadProgramCache(HWND window);
// Starts a content search of the candidates (the search takes the list
// over) on the store's worker, announcing it to `window` first.
MessageCode startProgramSearch(HWND window, const char* text, ItemArray* candidates);
// Files the documents of a search that has ended under the Search Results
// folder.
void fileProgramSearchResults();
// The store's part of saving the settings: its hidden lists and the
// browser's verification setting; null when there is no store.
const SettingsSaveHooks* storeSaveHooks();
// The running worker's kind (work_kind), kNone when none runs.
int32_t runningWorkKind();
// True, after a short beep, when a worker of one of `kinds` (a bit set of
// work kinds) runs, so that the caller gives up.
bool refuseWhenBusy(int32_t kinds);
// The Search Results folder's KeepInTree flag, which keeps the folder in
// the tree while a search fills it.
void keepSearchResultsInTree(bool keep);
bool searchResultsHaveTreeItem();
bool searchResultsHaveDomains();
// Drops the domains left without documents under the given roots.
void dropEmptyDomains(bool underCacheRoot, bool underSearchResults);
// Empties the domains under the Search Results folder.
void clearSearchResults();
// Clears the Hidden mark of every host and document.
void unhideAllItems();
