#pragma once
#include <windows.h>
#include <commctrl.h>

#include "app/command_states.h"

struct MainWindow;

// Applies the pure command states to the menus and the toolbar.

// The snapshot the states are computed from: the list's statistics, the
// focus, the folder of the given tree item (or of the tree's selection when
// none) and the worker's kind.
CommandContext currentCommandContext(const MainWindow& frame, HTREEITEM treeItem);

// Enables, greys, ticks and radio-marks the items of a menu about to open
// and sets the list item menu's default item.
void prepareMenu(const MainWindow& frame, HMENU menu, HTREEITEM treeItem);
// Pushes the 18 selection states to the toolbar.
void updateCommandStates(const MainWindow& frame);
// Pushes the 10 view toggle states to the toolbar.
void updateViewToggleStates(const MainWindow& frame);
