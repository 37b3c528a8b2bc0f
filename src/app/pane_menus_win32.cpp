#include "app/pane_menus_win32.h"

#include "app/commands_win32.h"
#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/menus_win32.h"
#include "app/modal_calls_win32.h"
#include "views/document_list_win32.h"

namespace {

HMENU listMenu() {
  const ContextMenus& menus = contextMenus();
  return documentListStatistics().selected > 0 ? menus.listItem : menus.listBackground;
}

// The menu of the tree item under the cursor, for that item; the selection
// stays where it is.
void openTreeMenuAtCursor(const MainWindow& frame) {
  HWND tree = frame.tree;
  DWORD position = GetMessagePos();
  TVHITTESTINFO hit = {};
  hit.pt.x = static_cast<short>(LOWORD(position));
  hit.pt.y = static_cast<short>(HIWORD(position));
  ScreenToClient(tree, &hit.pt);
  HTREEITEM item = TreeView_HitTest(tree, &hit);
  if (!item) return;
  HMENU menu = contextMenus().tree;
  prepareMenu(frame, menu, item);
  int command = modalCalls().trackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                            static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)),
                                            0, frame.window, nullptr);
  if (command) dispatchCommand(frame, command, item);
}

void openListMenuAtCursor(const MainWindow& frame) {
  HMENU menu = listMenu();
  prepareMenu(frame, menu, nullptr);
  DWORD position = GetMessagePos();
  modalCalls().trackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, static_cast<short>(LOWORD(position)),
                              static_cast<short>(HIWORD(position)), 0, frame.window, nullptr);
}

void trackContextMenu(const MainWindow& frame, HMENU menu, HWND pane) {
  POINT corner = {0, 0};
  ClientToScreen(pane, &corner);
  // The choice comes back as WM_COMMAND: for the tree, it then applies to
  // the selected item.
  modalCalls().trackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, corner.x, corner.y, 0, frame.window, nullptr);
}

}  // namespace

bool openClickedContextMenu(const MainWindow& frame, const NMHDR& header, LRESULT* result) {
  if (header.code != static_cast<UINT>(NM_RCLICK)) return false;
  if (header.idFrom == kDomainTreeId) {
    openTreeMenuAtCursor(frame);
    *result = TRUE;
    return true;
  }
  if (header.idFrom == kDocumentListId) {
    openListMenuAtCursor(frame);
    *result = 0;
    return true;
  }
  return false;
}

void showContextMenuFromKeyboard(const MainWindow& frame, HWND pane) {
  HMENU menu;
  if (pane == frame.list) {
    menu = listMenu();
  } else if (pane == frame.tree) {
    menu = contextMenus().tree;
  } else {
    return;
  }
  // WM_INITMENU prepares the menu as well; a menu that sends none (a test's)
  // is prepared all the same.
  prepareMenu(frame, menu, nullptr);
  trackContextMenu(frame, menu, pane);
}
