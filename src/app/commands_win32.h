#pragma once
#include <windows.h>
#include <commctrl.h>

struct MainWindow;

// Carries out a command of a menu, an accelerator, a toolbar button or a
// double click. The tree item is given only for commands of the tree's
// context menu (the item that was right-clicked); null means the tree's
// selected item.
void dispatchCommand(const MainWindow& frame, int command, HTREEITEM treeItem);
