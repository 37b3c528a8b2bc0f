/*
 * Keeps a private copy of a help map in each dialog's DWLP_USER slot and answers the help messages
 * from it. The slot owns the copy: installing replaces and frees an earlier one, and releasing
 * empties it. A dialog using these functions must therefore not store anything else there.
 */
#include "app/dialog_help_win32.h"

#include <string.h>

#include <new>

#include "extract/file_helpers.h"
#include "toolkit/file_helpers_win32.h"

namespace {

DWORD* helpMapOf(HWND dialog) { return reinterpret_cast<DWORD*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

}  // namespace

void installDialogHelpPairs(HWND dialog, const DWORD* pairs, int pairCount) {
  if (pairCount < 0) return;
  // The copy always ends with {0, 0}, whatever the resource held, so that
  // the help system never reads past it.
  DWORD* copy = new (std::nothrow) DWORD[2 * static_cast<size_t>(pairCount) + 2];
  if (!copy) return;
  if (pairCount > 0) memcpy(copy, pairs, 2 * sizeof(DWORD) * static_cast<size_t>(pairCount));
  copy[2 * pairCount] = 0;
  copy[2 * pairCount + 1] = 0;
  // The old map is freed only after the new copy is complete, so a failed allocation above leaves
  // it working.
  releaseDialogHelp(dialog);
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(copy));
}

void installDialogHelp(HWND dialog, int helpMapId) {
  uint32_t size = 0;
  uint8_t* data = loadResourceData(helpMapId, &size);
  if (!data) return;
  // An incomplete trailing pair is dropped: 20 bytes give 20 / 8 = 2 pairs.
  installDialogHelpPairs(dialog, reinterpret_cast<const DWORD*>(data), static_cast<int>(size / (2 * sizeof(DWORD))));
  releaseResourceData(data);
}

bool answerDialogHelp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD* map = helpMapOf(dialog);
  if (!map) return false;
  if (message == WM_HELP) {
    const HELPINFO* info = reinterpret_cast<const HELPINFO*>(lParam);
    if (!info || info->iContextType != HELPINFO_WINDOW) return false;
    HWND control = static_cast<HWND>(info->hItemHandle);
    if (!IsChild(dialog, control)) return false;
    showControlHelp(control, map);
    return true;
  }
  if (message == WM_CONTEXTMENU) {
    // The casts to short keep the sign, since screen coordinates can be negative with several
    // monitors.
    POINT where = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    showControlHelpMenu(reinterpret_cast<HWND>(wParam), map, where);
    return true;
  }
  return false;
}

// May be called repeatedly or without a map, as deleting null does nothing.
void releaseDialogHelp(HWND dialog) {
  DWORD* map = helpMapOf(dialog);
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
  delete[] map;
}
