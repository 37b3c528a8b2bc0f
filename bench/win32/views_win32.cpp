// The document list's fill in the real main window as a whole process, for
// bench/views to time under Wine next to zevo-cache.exe list of the same
// cache: loads the cache, prepares every domain (the titles, as the worker
// would have done), makes the main window and then, as WHAT says:
//   window  nothing more (the same process without the fill: the list is
//           emptied, as every WHAT empties it first);
//   folder  selects the largest folder, which fills the list;
//   refill  the same, then refills the list in place once;
//   root    selects the cache root.
// Prints the number of items listed; with --urls, the URL of every item's
// document, one a line, for the check against the tool's listing. With
// --no-listtips the listtips are off: their hook on the list costs a
// property lookup (a Wine server call) on every message the list receives.
//   bench_views_win32 CACHE_DIR WHAT [--no-listtips] [--urls]
#include <windows.h>
#include <commctrl.h>

#include <stdio.h>
#include <string.h>

#include "app/main_window_win32.h"
#include "app/settings.h"
#include "cache/cache_loader.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

namespace {

void drainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

struct LoadedCache {
  explicit LoadedCache(const char* directory) : source(directory), store("ZEVOBENCH.INI") {
    store.directorySource = &source;
  }
  FixedCacheDirectory source;
  DocumentStore store;
};

HTREEITEM largestDomainItem(const RootFolder& root) {
  const Domain* largest = nullptr;
  for (int32_t i = 0; i < root.count(); ++i) {
    if (root.domain(i)->treeItem && (!largest || root.domain(i)->count() > largest->count())) largest = root.domain(i);
  }
  return largest ? reinterpret_cast<HTREEITEM>(largest->treeItem) : nullptr;
}

int listCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

void printUrls(HWND list) {
  int count = listCount(list);
  for (int i = 0; i < count; ++i) {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) || !item.lParam) continue;
    printf("%s\n", reinterpret_cast<const Document*>(item.lParam)->name());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool listtips = true, urls = false;
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], "--no-listtips") == 0) {
      listtips = false;
    } else if (strcmp(argv[i], "--urls") == 0) {
      urls = true;
    } else {
      argc = 0;
    }
  }
  const char* what = argc >= 3 ? argv[2] : "";
  bool known = !strcmp(what, "window") || !strcmp(what, "folder") || !strcmp(what, "refill") || !strcmp(what, "root");
  if (argc < 3 || !known) {
    fprintf(stderr, "usage: bench_views_win32 CACHE_DIR window|folder|refill|root [--no-listtips] [--urls]\n");
    return 2;
  }
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  programSettings() = defaultSettings();
  if (listtips) {
    programSettings().optionFlags |= settings_flags::kShowListtips;
  } else {
    programSettings().optionFlags &= ~settings_flags::kShowListtips;
  }
  if (!registerMainWindowClass(GetModuleHandleA(nullptr))) return 2;

  LoadedCache cache(argv[1]);
  if (cache.store.status() != 0 || loadDocuments(&cache.store) != 0) {
    fprintf(stderr, "bench_views: cannot load %s\n", argv[1]);
    return 2;
  }
  for (int32_t i = 0; i < cache.store.cacheRoot.count(); ++i)
    prepareDomain(&cache.store, cache.store.cacheRoot.domain(i));
  setViewedStore(&cache.store);
  HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) {
    fprintf(stderr, "bench_views: no main window\n");
    return 2;
  }
  MoveWindow(window, 0, 0, 800, 600, TRUE);
  ShowWindow(window, SW_SHOW);
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults);
  drainMessages();
  // The window fills the list of the folder it selects on its own: every
  // process empties it, so that the one selection after is all the
  // processes differ in.
  const MainWindow& frame = mainWindowForTests();
  TreeView_SelectItem(frame.tree, nullptr);
  UpdateWindow(frame.list);
  if (strcmp(what, "window") != 0) {
    HTREEITEM target = strcmp(what, "root") == 0 ? reinterpret_cast<HTREEITEM>(cache.store.cacheRoot.treeItem)
                                                 : largestDomainItem(cache.store.cacheRoot);
    TreeView_SelectItem(frame.tree, target);
    UpdateWindow(frame.list);
    if (strcmp(what, "refill") == 0) {
      refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
      UpdateWindow(frame.list);
    }
  }
  if (urls) {
    printUrls(frame.list);
  } else {
    printf("%d listed\n", listCount(frame.list));
  }
  DestroyWindow(window);
  drainMessages();
  setViewedStore(nullptr);
  return 0;
}
