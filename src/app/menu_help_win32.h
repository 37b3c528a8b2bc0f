#pragma once
#include <windows.h>

#include <stdint.h>

struct MainWindow;

// The status-bar help texts of menus and toolbar buttons, from the
// MenuHelpTable (raw-data resource 1).

// Loads the table and fills its popup keys: the system menu first, then the
// popups of the menu bar depth first, while all nine are still in the bar.
bool loadMenuHelp(HWND window, HMENU menuBar);
void releaseMenuHelp();
// The string id of a popup's or a command's help text, 0 when the table has
// none.
uint16_t menuHelpStringId(uintptr_t key, bool byHandle);

// Puts the status bar into simple mode with the key's help text (empty when
// there is none).
void showMenuHelp(MainWindow& frame, uintptr_t key, bool byHandle);
// Gives the status bar its two parts back.
void endMenuHelp(MainWindow& frame);
// WM_MENUSELECT: a highlighted popup or command, or the menu closing
// (no menu, flags 0xFFFF).
void handleMenuSelect(MainWindow& frame, HMENU menu, UINT item, UINT flags);
