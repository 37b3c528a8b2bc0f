#include "profile/about_win32.h"

#include "app/modal_calls_win32.h"
#include "app/work_area_win32.h"
#include "resource.h"

namespace {

// Room below the OK button, in dialog units, as above the first line.
constexpr int kBottomMargin = 8;

// The box ends below its OK button, whatever the system's font made of the
// template's units.
void fitToContent(HWND dialog) {
  HWND ok = GetDlgItem(dialog, IDOK);
  if (!ok) return;
  RECT button, margin = {0, 0, 0, kBottomMargin}, client, frame;
  GetWindowRect(ok, &button);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
  MapDialogRect(dialog, &margin);
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &frame);
  int height = (frame.bottom - frame.top) - client.bottom + button.bottom + margin.bottom;
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK aboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      fitToContent(dialog);
      placeInsideWorkArea(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void showAbout(HWND owner) {
  modalCalls().dialogBoxParam(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), owner, aboutProcedure, 0);
}
