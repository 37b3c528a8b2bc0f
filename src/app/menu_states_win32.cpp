#include "app/menu_states_win32.h"

#include "app/main_window_win32.h"
#include "app/menus_win32.h"
#include "app/settings.h"
#include "app/store_links_win32.h"
#include "app/toolbar_win32.h"
#include "resource.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"

namespace {

void applyItemState(HMENU menu, const MenuItemState& item) {
  EnableMenuItem(menu, item.command, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
  // An item that is not tickable keeps whatever mark it has.
  if (item.tickable) CheckMenuItem(menu, item.command, MF_BYCOMMAND | (item.ticked ? MF_CHECKED : MF_UNCHECKED));
}

// A radio group of which no item is marked (a stored sort order out of
// range) keeps its marks as they are.
void markRadioItem(HMENU menu, UINT first, UINT last, UINT marked) {
  if (marked) CheckMenuRadioItem(menu, first, last, marked, MF_BYCOMMAND);
}

void enableSendToPopup(HMENU menu, bool enabled) {
  // The popup item is addressed by the position at which prepareMainMenus inserted it, not by a
  // command number.
  EnableMenuItem(menu, MENU_POSITION_SEND_TO_ITEM, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

template <typename States>
void pushToToolbar(const MainWindow& frame, const States& states) {
  for (const CommandState& entry : states.entries) setToolbarButtonState(frame, entry.command, entry.state);
}

}  // namespace

CommandContext currentCommandContext(const MainWindow& frame, HTREEITEM treeItem) {
  CommandContext context;
  ListStatistics statistics = documentListStatistics();
  context.selected = statistics.selected;
  context.selectedHidden = statistics.selectedHidden;
  context.selectedDeleted = statistics.selectedDeleted;
  context.itemCount = statistics.items;
  // A tree item's own menu follows the tree's rules wherever the focus is.
  context.listHasFocus = !treeItem && frame.list && GetFocus() == frame.list;
  describeFolderForCommands(treeItem, &context);
  context.busyKind = runningWorkKind();
  return context;
}

void prepareMenu(const MainWindow& frame, HMENU menu, HTREEITEM treeItem) {
  const Settings& settings = programSettings();
  MenuStates states = computeMenuStates(computeSelectionStates(currentCommandContext(frame, treeItem)),
                                        computeViewToggleStates(settings.optionFlags), settings.documentSortKey,
                                        settings.domainSortMode);
  for (const MenuItemState& item : states.items) applyItemState(menu, item);
  markRadioItem(menu, IDM_SORT_BY_TITLE, IDM_SORT_BY_DATE, states.documentSortRadio);
  markRadioItem(menu, IDM_SORT_DOMAINS_ALPHABETICALLY, IDM_SORT_DOMAINS_BY_DATE, states.domainSortRadio);

  const ContextMenus& menus = contextMenus();
  if (menu == menus.listItem) {
    SetMenuDefaultItem(menu, states.defaultItem ? states.defaultItem : static_cast<UINT>(-1), FALSE);
    enableSendToPopup(menu, states.sendToEnabled);
  } else if (menu == GetMenu(frame.window)) {
    HMENU filePopup = GetSubMenu(menu, MENU_POSITION_FILE);
    if (filePopup) enableSendToPopup(filePopup, states.sendToEnabled);
  }
}

void updateCommandStates(const MainWindow& frame) {
  pushToToolbar(frame, computeSelectionStates(currentCommandContext(frame, nullptr)));
}

void updateViewToggleStates(const MainWindow& frame) {
  pushToToolbar(frame, computeViewToggleStates(programSettings().optionFlags));
}
