#pragma once
// What a test does to a real dialog that the modal recorder hands it: types
// into a combo box as a user types, presses buttons, reads controls.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <string>
#include <vector>

#include "modal_recorder_win32.h"

inline HWND comboEdit(HWND combo) { return FindWindowExA(combo, nullptr, "Edit", nullptr); }

// Replaces the text of a combo box's edit field key by key, so that the
// dialog hears of every change (CBN_EDITCHANGE).
inline void typeInto(HWND combo, const std::string& text) {
  HWND edit = comboEdit(combo);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, WM_CHAR, VK_BACK, 0);
  for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

// Picks an entry of the list as a user does, with its notification.
inline void chooseEntry(HWND dialog, int comboId, int entry) {
  HWND combo = GetDlgItem(dialog, comboId);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

inline void press(HWND dialog, int buttonId) { SendMessageA(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0); }

inline bool isChecked(HWND dialog, int buttonId) { return IsDlgButtonChecked(dialog, buttonId) == BST_CHECKED; }

inline bool isEnabled(HWND dialog, int controlId) { return IsWindowEnabled(GetDlgItem(dialog, controlId)) != FALSE; }

inline std::string windowText(HWND window) {
  char text[300] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

inline std::vector<std::string> comboEntries(HWND combo) {
  std::vector<std::string> entries;
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[300] = "";
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(text);
  }
  return entries;
}

inline void setControlText(HWND dialog, int controlId, const std::string& text) {
  SetDlgItemTextA(dialog, controlId, text.c_str());
}

// Ticks or clears a check box by pressing it, as a user does.
inline void setChecked(HWND dialog, int buttonId, bool checked) {
  if (isChecked(dialog, buttonId) != checked) press(dialog, buttonId);
}

// The control of the dialog that has the focus, 0 for none.
inline int focusedControl(HWND dialog) {
  HWND focus = GetFocus();
  return focus && IsChild(dialog, focus) ? GetDlgCtrlID(focus) : 0;
}

inline int chosenEntry(HWND dialog, int comboId) {
  return static_cast<int>(SendDlgItemMessageA(dialog, comboId, CB_GETCURSEL, 0, 0));
}

// Names the file in the system's open or save dialog and presses its OK
// button. The name field is an edit in some layouts of the dialog and a
// combo box in others; the dialog sets whichever it has.
inline void chooseFileIn(HWND fileDialog, const std::string& path) {
  SendMessageA(fileDialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(path.c_str()));
  SendMessageA(fileDialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(fileDialog, IDOK)));
}

// Whether the last dialog the recorder ran was the template's and its
// driver closed it (the recorder cancels one the driver leaves open).
inline bool lastDialogWasClosed(const ModalRecorder& recorder, int templateId) {
  std::vector<RecordedCall> dialogs = recorder.callsOf("dialogBox");
  return !dialogs.empty() && dialogs.back().data == static_cast<ULONG_PTR>(templateId) &&
         dialogs.back().text != "left open";
}
