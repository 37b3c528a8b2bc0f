#pragma once
#include <windows.h>
#include <shlobj.h>

#include "base/message_code.h"

// The "Send To" submenu: the items of the user's Send To folder with the
// shell's names and small icons, in the shell's order, subfolders as
// nested submenus, rebuilt each time the submenu opens. Choosing an entry
// drops the selected documents on that item as a copy, as if they had been
// dragged there.

// The record of one entry, its item data; owned by the menu from one build
// to the next (or to the main window's end).
struct SendToItem {
  char name[MAX_PATH];  // the display name, as the shell shows it
  SFGAOF attributes;
  IShellFolder* folder;     // the folder that holds the item (a reference)
  LPITEMIDLIST identifier;  // a copy, relative to the folder
  HICON icon;               // the small icon, or null
};

// Commands 2001 and up go to the entries, in the order of their making
// through every level of one build.
constexpr int kSendToFirstCommand = 2001;
constexpr int kSendToLastCommand = 0xEFFF;

// The folder the menu lists: null for the user's Send To folder; tests give
// a folder of their own (the prefix's one would be shared by parallel
// tests). The caller keeps its reference until it sets another one.
void setSendToFolder(IShellFolder* folder);

void buildSendToMenu(HMENU submenu);
// Deletes every entry, through the nested submenus, releasing the records.
void clearSendToMenu(HMENU menu);
// The owner-draw handlers, for the main window's WM_MEASUREITEM and
// WM_DRAWITEM of menus.
void measureSendToItem(MEASUREITEMSTRUCT* measure);
void drawSendToItem(const DRAWITEMSTRUCT* draw);
// The keyboard in a menu of targets, for WM_MENUCHAR: owner-drawn entries
// have no mnemonic, so a typed character selects the next entry whose name
// begins with it, and chooses it when it is the only one. 0 for a menu
// without targets or a character no entry begins with.
LRESULT sendToMenuChar(HMENU menu, char typed);

// Drops the selected documents on the target of the command, an entry of
// the submenu last built: 0, or the code of message 797 when the target is
// not found, has no drop target, there is no document that has its file, or
// the target refuses.
MessageCode sendToTarget(int command);
// The drop target an entry's documents go to, or null. A shortcut's is its
// target's: some shells answer for a shortcut with the drop target of the
// folder that holds it.
IDropTarget* sendToDropTarget(const SendToItem& item);

// The text of a display name in any of the shell's three forms, cut to
// MAX_PATH bytes; a wide string is freed with the shell's allocator.
void displayNameText(STRRET* name, LPCITEMIDLIST item, char* out, int capacity);
// The record of an entry, or null (the "(Empty)" entry, other items).
const SendToItem* sendToItemAt(HMENU menu, int position);
