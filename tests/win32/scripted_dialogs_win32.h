#pragma once
// Runs the program's modal dialogs for real and works them as a user
// would: each dialog that comes up on this thread (the program's own, and
// those the system opens from them, such as the file dialogs) is handed
// to the next script, called from a timer inside the dialog's modal loop.
// A script reads and sets the dialog's controls and presses its buttons;
// it must close the dialog, or the driver cancels it and fails the test.
// Made after the ModalRecorder, whose message boxes keep answering.
#include <windows.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/modal_calls_win32.h"

using DialogScript = std::function<void(HWND dialog)>;

class ScriptedDialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs();
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  void then(DialogScript script) { scripts_.push_back(std::move(script)); }
  // The templates the program asked for, in order.
  const std::vector<int>& opened() const { return opened_; }
  bool allScriptsRan() const { return scripts_.empty(); }

  // Helpers for scripts.
  static std::string text(HWND dialog, int control);
  static void setText(HWND dialog, int control, const std::string& text);
  static void click(HWND dialog, int control);
  static bool isEnabled(HWND dialog, int control);
  static bool isChecked(HWND dialog, int control);
  static void setChecked(HWND dialog, int control, bool checked);
  static int focusedControl(HWND dialog);
  // The items of a combo box's list and its selected position.
  static std::vector<std::string> comboItems(HWND dialog, int control);
  static int comboSelection(HWND dialog, int control);
  // Selects a position as the user does, with the notification the owner gets.
  static void selectComboItem(HWND dialog, int control, int position);
  // Names the file of an open or save dialog and presses its OK button.
  static void chooseFile(HWND fileDialog, const std::string& path);

 private:
  static INT_PTR WINAPI dialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM);
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
  void serve();

  static ScriptedDialogs* current_;
  ModalCalls previous_;
  std::deque<DialogScript> scripts_;
  std::vector<int> opened_;
  std::set<HWND> served_;
  // When each served dialog's script returned, to cancel one left open.
  std::vector<std::pair<HWND, DWORD>> finished_;
  UINT_PTR timer_ = 0;
  int depth_ = 0;
};
