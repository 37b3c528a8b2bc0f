#pragma once
#include <windows.h>
#include <commctrl.h>

class NamedItem;
struct CommandContext;

// The DomainTree, the left pane: the cache root and the Search Results
// folder with their domains. Every item's text comes through the callback
// and its lParam is the store object it shows; the objects remember their
// items (treeItem) until the control reports the item deleted.

// The parts of refreshViews.
constexpr int kRefreshCacheRoot = 1;
constexpr int kRefreshSearchResults = 2;
constexpr int kRefreshList = 4;
constexpr int kRefreshReselect = 8;
constexpr int kRefreshAll = kRefreshCacheRoot | kRefreshSearchResults | kRefreshList | kRefreshReselect;

// Its control id among the frame's children.
constexpr int kDomainTreeId = 105;

HWND createDomainTree(HWND parent);
// WM_NOTIFY from the tree (control id 105).
LRESULT handleDomainTreeNotify(NMHDR* header);
// Brings the tree and the list in line with the store after any change.
void refreshViews(int parts);
// The background pass that prepares the domains: while it runs, a large
// unprepared domain that is selected shows an empty list until the pass has
// prepared it. Called at its begin (before the first selection it makes),
// at each of its steps, and at its end (before the panes are refreshed).
void preparingPassBegins();
void showAwaitedDomainIfPrepared();
void preparingPassEnds();

// Fills the folder part of the command snapshot from the given item, or
// from the selected item when none is given.
void describeFolderForCommands(HTREEITEM item, CommandContext* context);

// The store object of the selected item, or null.
NamedItem* selectedFolder();
// The store object of an item, or null for a null handle.
NamedItem* folderOfItem(HTREEITEM item);
// The item before or after the given one in display order, whether or not
// items are expanded; null at either end and for a null item.
HTREEITEM neighbourFolder(HTREEITEM item, bool previous);

// The tree's commands: the domain sort modes (1310 to 1312), Name reflects
// Sort (1313), Previous and Next Folder (1993, 1994). False for any other
// command.
bool handleDomainTreeCommand(int command);
