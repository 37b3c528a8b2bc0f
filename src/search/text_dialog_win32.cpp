#include "search/text_dialog_win32.h"

#include "app/dialog_help_win32.h"
#include "app/history_win32.h"
#include "app/work_area_win32.h"
#include "search/search_words.h"

namespace {

constexpr int32_t kHistoryEntries = 10;

}  // namespace

uint32_t checkedFlags(HWND dialog, const ControlFlag* controls, int count) {
  uint32_t flags = 0;
  for (int i = 0; i < count; ++i) {
    if (IsDlgButtonChecked(dialog, controls[i].control) == BST_CHECKED) flags |= controls[i].flag;
  }
  return flags;
}

void rememberDialogText(HWND dialog, int comboId, const char* historyName) {
  addToHistory(historyName, kHistoryEntries, GetDlgItem(dialog, comboId));
}

INT_PTR answerTextDialog(const TextDialog& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (answerDialogHelp(dialog, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_INITDIALOG: {
      installDialogHelp(dialog, kind.helpMapId);
      HWND combo = GetDlgItem(dialog, kind.comboId);
      SendMessageA(combo, CB_LIMITTEXT, kSearchTextCapacity, 0);
      loadHistory(kind.historyName, combo);
      kind.initialise(dialog);
      placeInsideWorkArea(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kind.comboId) {
        if (kind.comboChanged) kind.comboChanged(dialog, HIWORD(wParam));
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        kind.confirm(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      releaseDialogHelp(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}
