#pragma once
// Binds the program's modal calls to a recorder for the test's lifetime:
// message boxes answer at once with a chosen button, the help viewer is
// never started, and the exit of the process is only noted.
#include <windows.h>

#include <functional>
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
  // "messageBox", "winHelp", "htmlHelp", "dialogBox", "exit", "popupMenu",
  // "propertySheet", "fileOperation"
  std::string kind;
  HWND window;
  std::string text;
  std::string caption;  // or the macro of a HELP_COMMAND
  // The message box style, the help command, the exit code, the menu's
  // flags, the sheet's flags, the file operation's flags or the dialog's
  // result.
  UINT style;
  ULONG_PTR data;  // the help data, the menu, the file operation, or the dialog's template id
  // The sheet's caption; for a file operation the texts of its source list.
  std::vector<DWORD> helpMap;  // the pairs given to the help system, up to {0, 0}
  std::vector<RecordedMenuItem> menuItems;
  std::vector<std::string> files;
  POINT point;  // where a menu was shown
};

// Works a property sheet that the program shows: called once the sheet is
// up, with the sheet's window; the sheet is closed afterwards if it is
// still open.
using SheetDriver = std::function<void(HWND sheet)>;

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
  // Every following property sheet is shown for real and worked by the
  // driver; without one a sheet is only recorded.
  void driveSheetsWith(SheetDriver driver) { sheetDriver_ = std::move(driver); }
  // Every following file operation of the shell runs for real and each of
  // its confirmations is answered with the button (IDYES, IDNO); with 0
  // (the default) it is only recorded and reported as cancelled.
  void answerFileOperationsWith(int button) { fileAnswer_ = button; }
  // The texts of the shell's confirmations that were answered.
  const std::vector<std::string>& confirmations() const { return confirmations_; }
  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::vector<RecordedCall> callsOf(const std::string& kind) const;

  // Every following modal dialog runs for real: once it is made, the driver
  // gets it to read and set its controls and press its buttons. A dialog
  // the driver leaves open is cancelled, and the call records it as left
  // open (text "left open"). Without a driver a dialog is cancelled at once.
  using DialogDriver = std::function<void(HWND dialog)>;
  void driveDialogsWith(DialogDriver driver) { driver_ = std::move(driver); }

 private:
  static int WINAPI messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
  static BOOL WINAPI winHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);
  static HWND WINAPI htmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
  static INT_PTR WINAPI dialogBoxParam(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM);
  static void WINAPI exitProcess(UINT code);
  static BOOL WINAPI trackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
  static INT_PTR WINAPI propertySheet(LPCPROPSHEETHEADERA header);
  static int WINAPI fileOperation(LPSHFILEOPSTRUCTA operation);
  static void CALLBACK findSheet(HWND, UINT, UINT_PTR timer, DWORD);
  static void CALLBACK answerConfirmation(HWND, UINT, UINT_PTR, DWORD);

  static INT_PTR CALLBACK drivenDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  static ModalRecorder* current_;
  std::vector<RecordedCall> calls_;
  DialogDriver driver_;
  DLGPROC drivenProcedure_ = nullptr;
  size_t drivenCall_ = 0;
  int answer_ = IDOK;
  UINT menuChoice_ = 0;
  SheetDriver sheetDriver_;
  HWND sheetOwner_ = nullptr;
  int fileAnswer_ = 0;
  std::vector<std::string> confirmations_;
  std::vector<HWND> answeredDialogs_;
};
