// Times the document list's fill in the real main window: the selection of
// a folder of many documents, the in-place refill of that folder, and the
// selection of the cache root of a large cache, each next to the reading of
// the same cache's index in the same run.
//   bench_views_win32 FOLDER_CACHE ROOT_CACHE [REPETITIONS]
// FOLDER_CACHE holds one host with many documents; ROOT_CACHE is any large
// cache. Every domain is prepared before the timing, as the worker would
// have done. The folder is measured once more without listtips: their
// hook on the list costs a property lookup (a Wine server call) on every
// message the list receives.
#include <windows.h>
#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>

#include "app/main_window_win32.h"
#include "app/settings.h"
#include "cache/cache_index.h"
#include "cache/cache_loader.h"
#include "cache/document_store.h"
#include "cache/preparation.h"
#include "views/domain_tree_win32.h"
#include "views/viewed_store.h"

namespace {

double secondsNow() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void drainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool countEntry(const IndexRecord&, char*, void* count) {
  ++*static_cast<long*>(count);
  return true;
}

// The best of the repetitions.
template <typename Run>
double bestOf(int repetitions, Run run) {
  double best = 1e9;
  for (int i = 0; i < repetitions; ++i) {
    double start = secondsNow();
    run();
    double elapsed = secondsNow() - start;
    if (elapsed < best) best = elapsed;
  }
  return best;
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

// One cache: the index read, then the selection that fills the list and a
// refill in place, in a fresh main window.
bool measure(const char* directory, bool largestDomain, bool listtips, int repetitions) {
  long entries = 0;
  double readIndex = bestOf(repetitions, [&] {
    entries = 0;
    readCacheIndex(directory, countEntry, &entries);
  });

  LoadedCache cache(directory);
  if (cache.store.status() != 0 || loadDocuments(&cache.store) != 0) {
    fprintf(stderr, "bench_views: cannot load %s\n", directory);
    return false;
  }
  for (int32_t i = 0; i < cache.store.cacheRoot.count(); ++i)
    prepareDomain(&cache.store, cache.store.cacheRoot.domain(i));
  setViewedStore(&cache.store);
  if (listtips) {
    programSettings().optionFlags |= settings_flags::kShowListtips;
  } else {
    programSettings().optionFlags &= ~settings_flags::kShowListtips;
  }
  HWND window = createMainWindow(GetModuleHandleA(nullptr));
  if (!window) {
    fprintf(stderr, "bench_views: no main window\n");
    return false;
  }
  MoveWindow(window, 0, 0, 800, 600, TRUE);
  ShowWindow(window, SW_SHOW);
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults);
  drainMessages();
  const MainWindow& frame = mainWindowForTests();
  HTREEITEM target = largestDomain ? largestDomainItem(cache.store.cacheRoot)
                                   : reinterpret_cast<HTREEITEM>(cache.store.cacheRoot.treeItem);
  double select = bestOf(repetitions, [&] {
    TreeView_SelectItem(frame.tree, nullptr);
    TreeView_SelectItem(frame.tree, target);
    UpdateWindow(frame.list);
  });
  int listed = listCount(frame.list);
  double refill = bestOf(repetitions, [&] {
    refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
    UpdateWindow(frame.list);
  });
  printf("%s%s: %ld index entries, %d listed\n", largestDomain ? "largest folder" : "cache root",
         listtips ? "" : " without listtips", entries, listed);
  printf("  read index      %8.1f ms\n", readIndex * 1000);
  printf("  select and fill %8.1f ms  (%.2f x the index read)\n", select * 1000, select / readIndex);
  printf("  refill in place %8.1f ms  (%.2f x the index read)\n", refill * 1000, refill / readIndex);
  DestroyWindow(window);
  drainMessages();
  setViewedStore(nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: bench_views_win32 FOLDER_CACHE ROOT_CACHE [REPETITIONS]\n");
    return 2;
  }
  int repetitions = argc > 3 ? atoi(argv[3]) : 5;
  if (repetitions < 1) repetitions = 1;
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  programSettings() = defaultSettings();
  if (!registerMainWindowClass(GetModuleHandleA(nullptr))) return 1;
  bool measured = measure(argv[1], true, true, repetitions) && measure(argv[1], true, false, repetitions) &&
                  measure(argv[2], false, true, repetitions);
  return measured ? 0 : 1;
}
