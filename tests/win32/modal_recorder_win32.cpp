#include "modal_recorder_win32.h"

ModalRecorder* ModalRecorder::current_ = nullptr;

ModalRecorder::ModalRecorder() {
  current_ = this;
  ModalCalls calls = {messageBox, winHelp, dialogBoxParam, exitProcess};
  setModalCalls(&calls);
}

ModalRecorder::~ModalRecorder() {
  setModalCalls(nullptr);
  current_ = nullptr;
}

int WINAPI ModalRecorder::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  current_->calls_.push_back({"messageBox", owner, text ? text : "", caption ? caption : "", style, 0, {}});
  return current_->answer_;
}

BOOL WINAPI ModalRecorder::winHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  RecordedCall call = {"winHelp", window, helpFile ? helpFile : "", "", command, data, {}};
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
  current_->calls_.push_back({"dialogBox", owner, "", "", 0, 0, {}});
  return IDCANCEL;
}

void WINAPI ModalRecorder::exitProcess(UINT code) {
  current_->calls_.push_back({"exit", nullptr, "", "", code, 0, {}});
}
