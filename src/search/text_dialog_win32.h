#pragma once
#include <windows.h>

#include <stdint.h>

// What the Find and Search Document Contents dialogs share: a combo box for
// the text with its history list, context help, buttons or boxes that stand
// for option flags, and OK and Cancel.

struct ControlFlag {
  int control;
  uint32_t flag;
};

// The flags of the controls that are checked.
uint32_t checkedFlags(HWND dialog, const ControlFlag* controls, int count);

struct TextDialog {
  int helpMapId;
  int comboId;
  const char* historyName;
  // After the help map and the combo box are set up.
  void (*initialise)(HWND dialog);
  // OK: the dialog closes itself when it accepts.
  void (*confirm)(HWND dialog);
  // A notification of the combo box, or null.
  void (*comboChanged)(HWND dialog, int code);
};

// Puts the combo box's text at the front of the dialog's history (at most
// ten entries).
void rememberDialogText(HWND dialog, int comboId, const char* historyName);

// The dialog procedure of such a dialog.
INT_PTR answerTextDialog(const TextDialog& kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
