/*
 * Keeps one modeless progress window for work on the UI thread, with its state in a single static
 * record. openProgress creates the window, makes progressPump the message pump and disables the
 * frame window; the setters then act on the dialog while it exists and do nothing otherwise. Work
 * that pumps messages thereby gets the window shown after the delay and learns of a stop.
 * closeProgress must follow a successful openProgress, or the frame window stays disabled and the
 * pump stays installed.
 */
#include "save/progress_dialog_win32.h"

#include <commctrl.h>

#include "app/work_area_win32.h"
#include "extract/file_helpers.h"
#include "resource.h"
#include "toolkit/frame_services_win32.h"

namespace {

struct ProgressState {
  HWND dialog = nullptr;
  // The tick count when the dialog was made; 0 once it has been shown.
  DWORD startTime = 0;
  bool cancelPressed = false;
  DWORD showDelay = 1000;
};

ProgressState& progress() {
  static ProgressState state;
  return state;
}

// 0 means "shown already".
DWORD nonZeroTickCount() {
  DWORD now = GetTickCount();
  return now ? now : 1;
}

INT_PTR CALLBACK progressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lParam) {
        char title[260];
        if (LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(lParam), title, sizeof title) > 0) {
          SetWindowTextA(dialog, title);
        }
      }
      placeInsideWorkArea(dialog);
      return TRUE;
    case WM_SHOWWINDOW:
      // The clip plays by itself (auto-play) once it is open.
      if (wParam) {
        SendDlgItemMessageA(dialog, IDC_PROGRESS_ANIMATION, ACM_OPENA,
                            reinterpret_cast<WPARAM>(GetModuleHandleA(nullptr)),
                            reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(IDR_EXTRACTING_ANIMATION)));
      }
      return FALSE;
    case WM_COMMAND:
      // Esc arrives here as IDCANCEL too, through IsDialogMessageA in the pump. The press is only
      // recorded: the window stays up until closeProgress, and the pump passes the stop on.
      if (LOWORD(wParam) == IDCANCEL) progress().cancelPressed = true;
      return TRUE;
    case WM_DESTROY:
      SendDlgItemMessageA(dialog, IDC_PROGRESS_ANIMATION, ACM_OPENA, 0, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

// Shows the dialog once the delay is over, dispatches every waiting
// message (the dialog's own through its keyboard handling), and answers
// stop once Cancel was pressed or the program is to end.
bool progressPump() {
  ProgressState& state = progress();
  // The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100 it
  // gives 512 ms, which is still below a delay of 1000.
  if (state.startTime && GetTickCount() - state.startTime > state.showDelay) {
    ShowWindow(state.dialog, SW_SHOW);
    UpdateWindow(state.dialog);
    state.startTime = 0;
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Posted again so that the outer message loop also sees the quit. cancelPressed stays false,
      // so closeProgress does not report this stop as a cancel.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (state.dialog && IsDialogMessageA(state.dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return !state.cancelPressed;
}

}  // namespace

HWND openProgress(int templateId, int titleId, int32_t total) {
  ProgressState& state = progress();
  if (state.dialog) return state.dialog;
  HWND owner = frameServices().frameWindow();
  state.dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner, progressProcedure,
                                    static_cast<LPARAM>(titleId));
  // Neither the pump nor the frame window has been touched yet, so a failed creation leaves
  // nothing to undo.
  if (!state.dialog) return nullptr;
  state.cancelPressed = false;
  setMessagePump(progressPump);
  if (owner) EnableWindow(owner, FALSE);
  state.startTime = nonZeroTickCount();
  setProgress(0, total);
  return state.dialog;
}

void setProgressText(const char* from, const char* to) {
  HWND dialog = progress().dialog;
  if (!dialog) return;
  SetDlgItemTextA(dialog, IDC_PROGRESS_FROM, from ? from : "");
  SetDlgItemTextA(dialog, IDC_PROGRESS_TO, to ? to : "");
}

void setProgress(int32_t position, int32_t total) {
  HWND bar = GetDlgItem(progress().dialog, IDC_PROGRESS_BAR);
  if (!bar) return;
  // The range goes first, since the bar limits a position to the range it has at that moment.
  if (total) SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, static_cast<uint32_t>(total) & 0xFFFF));
  SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void restartProgressDelay() {
  ProgressState& state = progress();
  if (state.dialog && state.startTime) state.startTime = nonZeroTickCount();
}

bool closeProgress() {
  ProgressState& state = progress();
  setMessagePump(nullptr);
  HWND owner = frameServices().frameWindow();
  // The owner first, so that the activation goes back to it.
  if (owner) EnableWindow(owner, TRUE);
  if (state.dialog) DestroyWindow(state.dialog);
  state.dialog = nullptr;
  state.startTime = 0;
  bool cancelled = state.cancelPressed;
  state.cancelPressed = false;
  return cancelled;
}

HWND progressDialog() { return progress().dialog; }

DWORD setProgressShowDelay(DWORD milliseconds) {
  DWORD former = progress().showDelay;
  progress().showDelay = milliseconds;
  return former;
}
