#pragma once
#include <windows.h>
#include <commctrl.h>

#include "app/command_states.h"

// The DomainTree, the left pane: the cache root and the Search Results
// folder with their domains.

// The parts of refreshViews.
constexpr int kRefreshCacheRoot = 1;
constexpr int kRefreshSearchResults = 2;
constexpr int kRefreshList = 4;
constexpr int kRefreshReselect = 8;
constexpr int kRefreshAll = kRefreshCacheRoot | kRefreshSearchResults | kRefreshList | kRefreshReselect;

HWND createDomainTree(HWND parent);
// WM_NOTIFY from the tree (control id 105).
LRESULT handleDomainTreeNotify(NMHDR* header);
// Brings the tree and the list in line with the store.
void refreshViews(int parts);
// Fills the folder part of the command snapshot from the given item, or
// from the selected item when none is given.
void describeFolderForCommands(HTREEITEM item, CommandContext* context);
