#include "app/work_messages_win32.h"

#include "app/command_states.h"
#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/message_box_win32.h"
#include "app/progress_win32.h"
#include "app/store_links_win32.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"

namespace {

void beginWork(MainWindow& frame, int kind, int32_t steps) {
  beginProgress(frame, steps);
  if (kind == work_kind::kPrepare) {
    preparingPassBegins();
    refreshViews(kRefreshAll);
  } else if (kind == work_kind::kSearch) {
    if (searchResultsHaveTreeItem()) keepSearchResultsInTree(true);
    refreshViews(kRefreshSearchResults);
  }
}

void endWork(MainWindow& frame, int kind) {
  endProgress(frame);
  if (kind == work_kind::kPrepare) {
    preparingPassEnds();
    markDocumentListForResort();
    refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
    dropEmptyDomains(true, true);
  } else if (kind == work_kind::kSearch) {
    // The worker has let go of what it found: the results are filed here,
    // so that the panes never read the folder while the worker writes.
    fileProgramSearchResults();
    keepSearchResultsInTree(false);
    refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
    dropEmptyDomains(false, true);
    // A search that ends while the user works elsewhere ends silently.
    HWND window = frame.window;
    if (!searchResultsHaveDomains() && GetForegroundWindow() == window) showMessage(window, kNoMatchingDocuments);
  }
}

}  // namespace

void handleWorkMessage(MainWindow& frame, UINT message, int kind, LPARAM lParam) {
  switch (message) {
    case WM_WORK_BEGIN:
      beginWork(frame, kind, static_cast<int32_t>(lParam));
      break;
    case WM_WORK_RUNNING:
      updateCommandStates(frame);
      break;
    case WM_WORK_STEP:
      stepProgress(frame);
      showAwaitedDomainIfPrepared();
      break;
    case WM_WORK_END:
      endWork(frame, kind);
      break;
    default:
      break;
  }
}
