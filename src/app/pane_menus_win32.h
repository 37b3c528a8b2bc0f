#pragma once
#include <windows.h>
#include <commctrl.h>

struct MainWindow;

// The context menus of the two panes. The frame opens them on the panes'
// notices, so that a pane never names the frame's menus: a right click
// (NM_RCLICK) opens the menu at the cursor, the keyboard (Shift+F10, the
// context-menu key) at the focused pane's top-left corner.

// NM_RCLICK from the tree or the list: opens the pane's menu and sets the
// answer to the notice; false for any other notice.
bool openClickedContextMenu(const MainWindow& frame, const NMHDR& header, LRESULT* result);
// Shift+F10: the focused pane's context menu at its top-left corner.
void showContextMenuFromKeyboard(const MainWindow& frame, HWND pane);
