#include "app/menus_win32.h"

#include "actions/send_to_menu_win32.h"
#include "app/menu_help_win32.h"
#include "resource.h"

namespace {

// The Send To popup's text is read from the bar up to this length.
constexpr int kPopupTextLength = 40;

ContextMenus menus;

bool insertSendTo(HMENU menu, const char* text) {
  return InsertMenuA(menu, MENU_POSITION_SEND_TO_ITEM, MF_BYPOSITION | MF_POPUP | MF_STRING,
                     reinterpret_cast<UINT_PTR>(menus.sendTo), text) != FALSE;
}

}  // namespace

const ContextMenus& contextMenus() { return menus; }

bool prepareMainMenus(HWND window) {
  menus = ContextMenus{};
  HMENU bar = GetMenu(window);
  if (!bar || !loadMenuHelp(window, bar)) return false;
  int count = GetMenuItemCount(bar);
  if (count < 5) return false;
  char sendToText[kPopupTextLength + 1] = "";
  GetMenuStringA(bar, count - 1, sendToText, sizeof sendToText, MF_BYPOSITION);
  menus.sendTo = GetSubMenu(bar, count - 1);
  menus.listBackground = GetSubMenu(bar, count - 2);
  menus.listItem = GetSubMenu(bar, count - 3);
  menus.tree = GetSubMenu(bar, count - 4);
  for (int position = count - 1; position >= count - 4; --position) RemoveMenu(bar, position, MF_BYPOSITION);
  if (!menus.sendTo || !menus.listBackground || !menus.listItem || !menus.tree) return false;
  HMENU filePopup = GetSubMenu(bar, MENU_POSITION_FILE);
  return filePopup && insertSendTo(menus.listItem, sendToText) && insertSendTo(filePopup, sendToText);
}

bool isSendToMenu(HMENU menu) { return menu && menu == menus.sendTo; }

void destroyContextMenus() {
  if (menus.tree) DestroyMenu(menus.tree);
  if (menus.listItem) {
    // The shared popup belongs to the menu bar; destroying it twice would
    // free a handle the bar still uses. Its entries' records go first.
    if (menus.sendTo) {
      clearSendToMenu(menus.sendTo);
      RemoveMenu(menus.listItem, MENU_POSITION_SEND_TO_ITEM, MF_BYPOSITION);
    }
    DestroyMenu(menus.listItem);
  }
  if (menus.listBackground) DestroyMenu(menus.listBackground);
  menus = ContextMenus{};
  releaseMenuHelp();
}
