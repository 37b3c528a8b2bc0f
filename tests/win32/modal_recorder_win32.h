#pragma once
// Binds the program's modal calls to a recorder for the test's lifetime:
// message boxes answer at once with a chosen button, the help viewer is
// never started, and the exit of the process is only noted.
#include <windows.h>

#include <string>
#include <vector>

#include "app/modal_calls_win32.h"

// An item of a context menu as it stood when the menu was shown.
struct RecordedMenuItem {
  UINT id;     // 0 for separators and popups
  UINT state;  // MFS_GRAYED, MFS_CHECKED, MFS_DEFAULT ...
  std::string text;
};

struct RecordedCall {
  std::string kind;  // "messageBox", "winHelp", "dialogBox", "exit", "popupMenu"
  HWND window;
  std::string text;
  std::string caption;
  UINT style;  // the message box style, the help command, the exit code or the menu's flags
  ULONG_PTR data;  // the help data, or the menu
  std::vector<DWORD> helpMap;  // the pairs given to the help system, up to {0, 0}
  std::vector<RecordedMenuItem> menuItems;
};

class ModalRecorder {
 public:
  ModalRecorder();
  ~ModalRecorder();
  ModalRecorder(const ModalRecorder&) = delete;
  ModalRecorder& operator=(const ModalRecorder&) = delete;

  // The answer of every following message box.
  void answerWith(int result) { answer_ = result; }
  // The command every following context menu is answered with (0: the
  // menu is dismissed). Given back where the menu returns its command,
  // otherwise posted to the owner, as the system does.
  void chooseFromMenus(UINT command) { menuChoice_ = command; }
  const std::vector<RecordedCall>& calls() const { return calls_; }

 private:
  static int WINAPI messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
  static BOOL WINAPI winHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);
  static INT_PTR WINAPI dialogBoxParam(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
  static void WINAPI exitProcess(UINT code);
  static BOOL WINAPI trackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

  static ModalRecorder* current_;
  std::vector<RecordedCall> calls_;
  int answer_ = IDOK;
  UINT menuChoice_ = 0;
};
