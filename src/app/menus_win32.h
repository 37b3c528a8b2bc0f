#pragma once
#include <windows.h>

// The menu bar and the context menus. Menu resource 1 holds the five popups
// of the bar and, after them, the tree menu, the list item menu, the list
// background menu and the Send To popup, which the main window takes out of
// the bar; the Send To popup is then shared by the File popup and the list
// item menu.
struct ContextMenus {
  HMENU tree;
  HMENU listItem;
  HMENU listBackground;
  HMENU sendTo;
};

const ContextMenus& contextMenus();

// Loads the menu help and takes the context menus out of the window's bar.
bool prepareMainMenus(HWND window);
bool isSendToMenu(HMENU menu);
// At shutdown: destroys the three context menus; the Send To popup goes with
// the menu bar, which still holds it in the File popup.
void destroyContextMenus();
