#include "modal_recorder_win32.h"

ModalRecorder* ModalRecorder::current_ = nullptr;

ModalRecorder::ModalRecorder() {
  current_ = this;
  ModalCalls calls = {messageBox, winHelp, dialogBoxParam, exitProcess, trackPopupMenu};
  setModalCalls(&calls);
}

ModalRecorder::~ModalRecorder() {
  setModalCalls(nullptr);
  current_ = nullptr;
}

int WINAPI ModalRecorder::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  current_->calls_.push_back({"messageBox", owner, text ? text : "", caption ? caption : "", style, 0, {}, {}});
  return current_->answer_;
}

BOOL WINAPI ModalRecorder::winHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  RecordedCall call = {"winHelp", window, helpFile ? helpFile : "", "", command, data, {}, {}};
  if (data && (command == HELP_WM_HELP || command == HELP_CONTEXTMENU)) {
    const DWORD* pairs = reinterpret_cast<const DWORD*>(data);
    for (; pairs[0] || pairs[1]; pairs += 2) {
      call.helpMap.push_back(pairs[0]);
      call.helpMap.push_back(pairs[1]);
    }
  }
  current_->calls_.push_back(call);
  return TRUE;
}

INT_PTR WINAPI ModalRecorder::dialogBoxParam(HINSTANCE, LPCSTR, HWND owner, DLGPROC, LPARAM) {
  current_->calls_.push_back({"dialogBox", owner, "", "", 0, 0, {}, {}});
  return IDCANCEL;
}

void WINAPI ModalRecorder::exitProcess(UINT code) {
  current_->calls_.push_back({"exit", nullptr, "", "", code, 0, {}, {}});
}

BOOL WINAPI ModalRecorder::trackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
  RecordedCall call = {"popupMenu", owner, "", "", flags, reinterpret_cast<ULONG_PTR>(menu), {}, {}};
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item)) continue;
    call.menuItems.push_back({item.hSubMenu ? 0u : item.wID, item.fState, text});
  }
  current_->calls_.push_back(call);
  UINT choice = current_->menuChoice_;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(choice);
  if (choice) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(choice, 0), 0);
  return TRUE;
}
