#pragma once
#include <windows.h>

#include "app/help_system_win32.h"

// Context help of the program's dialogs ("?" button and right click).

// Help maps are raw-data resources of 32-bit pairs {control id, context
// number} ending with {0, 0}. A dialog installs its map at WM_INITDIALOG
// (a copy is kept in its DWLP_USER), offers every message to
// answerDialogHelp first and releases the map at WM_DESTROY. A map that
// cannot be loaded leaves the dialog without context help.
void installDialogHelp(HWND dialog, int helpMapId);
// The same with a map given as pairs (count of pairs before the end mark).
void installDialogHelpPairs(HWND dialog, const DWORD* pairs, int pairCount);
// True for WM_HELP on a child window of the dialog and for WM_CONTEXTMENU,
// which are passed to the help system with the map.
bool answerDialogHelp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void releaseDialogHelp(HWND dialog);
