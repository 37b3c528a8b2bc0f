#pragma once
#include <windows.h>
#include <commctrl.h>

#include <stdint.h>

// The DocumentList, the right pane: the documents of the folder selected in
// the tree.

// What the list shows and what of it is selected.
struct ListStatistics {
  int32_t items;
  int32_t selected;
  int32_t selectedHidden;
  int32_t selectedDeleted;
  int64_t totalSize;
  int64_t selectedSize;
};

constexpr int kDocumentColumnCount = 6;

HWND createDocumentList(HWND parent);
// The owner-drawn header with the sort arrows; once, after the toolbar
// exists.
bool setUpDocumentListHeader(HWND list);
// WM_NOTIFY from the list (control id 106).
LRESULT handleDocumentListNotify(NMHDR* header);
ListStatistics documentListStatistics();
// The next fill rewrites and re-sorts every item (the titles have changed).
void markDocumentListForResort();
