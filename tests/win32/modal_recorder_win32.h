#pragma once
// Binds the program's modal calls to a recorder for the test's lifetime:
// message boxes answer at once with a chosen button, the help viewer is
// never started, and the exit of the process is only noted.
#include <windows.h>

#include <string>
#include <vector>

#include "app/modal_calls_win32.h"

struct RecordedCall {
  std::string kind;  // "messageBox", "winHelp", "exit"
  HWND window;
  std::string text;
  std::string caption;
  UINT style;  // the message box style, the help command, or the exit code
  ULONG_PTR data;
  std::vector<DWORD> helpMap;  // the pairs given to the help system, up to {0, 0}
};

class ModalRecorder {
 public:
  ModalRecorder();
  ~ModalRecorder();
  ModalRecorder(const ModalRecorder&) = delete;
  ModalRecorder& operator=(const ModalRecorder&) = delete;

  // The answer of every following message box.
  void answerWith(int result) { answer_ = result; }
  const std::vector<RecordedCall>& calls() const { return calls_; }

 private:
  static int WINAPI messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
  static BOOL WINAPI winHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);
  static INT_PTR WINAPI dialogBoxParam(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
  static void WINAPI exitProcess(UINT code);

  static ModalRecorder* current_;
  std::vector<RecordedCall> calls_;
  int answer_ = IDOK;
};
