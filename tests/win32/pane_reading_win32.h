/*
 * Reads texts and documents back out of a tree and a list control through window messages. The
 * tree helpers walk the direct children of one parent and read each through treeItemText, and
 * listItemUrls goes through listItemDocument for each row. Nothing is changed in the controls.
 */
#pragma once
// Reading back what the two panes show: tree item texts and the documents
// of the list's items.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "cache/document.h"

inline std::string treeItemText(HWND tree, HTREEITEM item) {
  char text[260] = "";
  TVITEMA read = {};
  read.mask = TVIF_TEXT;
  read.hItem = item;
  read.pszText = text;
  // Limits the text to 259 characters and the NUL.
  read.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
  return text;
}

inline std::vector<std::string> treeChildTexts(HWND tree, HTREEITEM parent) {
  std::vector<std::string> texts;
  for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item)) {
    texts.push_back(treeItemText(tree, item));
  }
  return texts;
}

// The first child whose text matches exactly, case included, or null when there is none.
inline HTREEITEM treeChildNamed(HWND tree, HTREEITEM parent, const std::string& text) {
  for (HTREEITEM item = TreeView_GetChild(tree, parent); item; item = TreeView_GetNextSibling(tree, item)) {
    if (treeItemText(tree, item) == text) return item;
  }
  return nullptr;
}

// The item's parameter taken as its document; it stays null when the list has no such item, as the
// structure starts zeroed.
inline Document* listItemDocument(HWND list, int item) {
  LVITEMA read = {};
  read.mask = LVIF_PARAM;
  read.iItem = item;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read));
  return reinterpret_cast<Document*>(read.lParam);
}

inline std::vector<std::string> listItemUrls(HWND list) {
  std::vector<std::string> urls;
  int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  // Each item has to carry a document, since its name is read through the pointer.
  for (int i = 0; i < count; ++i) urls.push_back(listItemDocument(list, i)->name());
  return urls;
}
