#include "app/commands_win32.h"

#include "actions/item_commands_win32.h"
#include "actions/send_to_menu_win32.h"
#include "app/command_states.h"
#include "app/dialog_help_win32.h"
#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/message_box_win32.h"
#include "app/modal_calls_win32.h"
#include "app/pane_menus_win32.h"
#include "app/settings.h"
#include "app/store_links_win32.h"
#include "app/wait_cursor_win32.h"
#include "profile/about_win32.h"
#include "profile/preferences_win32.h"
#include "resource.h"
#include "search/find_win32.h"
#include "search/search_command_win32.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"
#include "views/listtip_win32.h"
#include "views/viewed_store.h"

namespace {

// Send To targets are numbered from 2001 upwards, below the system's
// commands (SC_SIZE and the others start at 0xF000).
static_assert(kSendToFirstCommand > IDM_HIDE_TOGGLE, "targets follow the keyboard and toolbar commands");
// Together with the assertion above, this keeps the range test in dispatchCommand from swallowing
// a command meant for the switch or for the system.
static_assert(kSendToLastCommand < SC_SIZE, "targets stay below the system commands");

bool isSendToTarget(int command) { return command >= kSendToFirstCommand && command <= kSendToLastCommand; }

// The flags of the bars, in command order: 1301 toolbar, 1302 status bar,
// 1303 description bars.
uint32_t barFlagOf(int command) { return settings_flags::kShowToolbar << (command - IDM_TOOLBAR); }

void flipOption(uint32_t flag) { programSettings().optionFlags ^= flag; }

void toggleBar(const MainWindow& frame, int command) {
  flipOption(barFlagOf(command));
  updateViewToggleStates(frame);
  SendMessageA(frame.window, WM_SIZE, 0, 0);
}

void toggleListtips(const MainWindow& frame) {
  flipOption(settings_flags::kShowListtips);
  if (programSettings().optionFlags & settings_flags::kShowListtips) {
    attachListTip(frame.tree);
    attachListTip(frame.list);
  } else {
    detachListTip(frame.tree);
    detachListTip(frame.list);
  }
  updateViewToggleStates(frame);
}

void switchPane(const MainWindow& frame) {
  SetFocus(GetFocus() == frame.list ? frame.tree : frame.list);
}

void clearSearchResultsCommand() {
  // Both kinds of worker are refused, and before anything is cleared, so a refusal leaves results
  // and views as they were.
  if (refuseWhenBusy(work_kind::kAny)) return;
  clearSearchResults();
  keepSearchResultsInTree(false);
  refreshViews(kRefreshSearchResults);
}

void unhideAllCommand() {
  unhideAllItems();
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
}

void refreshCacheCommand(const MainWindow& frame) {
  if (refuseWhenBusy(work_kind::kAny)) return;
  MessageCode code;
  {
    WaitCursor waiting;
    SendMessageA(frame.list, LVM_DELETEALLITEMS, 0, 0);
    keepSearchResultsInTree(false);
    code = loadProgramCache(frame.window);
  }
  if (code != kSuccess) showMessage(frame.window, code);
}

// The commands of the selected items go to the pane that has the focus,
// with the states of the moment; 0 (a cancelled tree menu) does nothing.
void dispatchItemCommand(const MainWindow& frame, int command, HTREEITEM treeItem) {
  if (command == 0) return;
  // A command of a tree item's menu acts on that item.
  bool forFolder = treeItem || GetFocus() == frame.tree;
  if (command == IDM_CONTEXT_MENU) {
    // Like the item commands, only while a store is viewed.
    if (viewedStore()) showContextMenuFromKeyboard(frame, forFolder ? frame.tree : frame.list);
    return;
  }
  SelectionCommandStates states = computeSelectionStates(currentCommandContext(frame, treeItem));
  if (forFolder) {
    handleFolderCommand(command, treeItem, states);
  } else {
    handleDocumentCommand(command, states);
  }
}

// A new cache directory is loaded at once.
void preferencesCommand(const MainWindow& frame) {
  if (refuseWhenBusy(work_kind::kAny)) return;
  HWND window = frame.window;
  if (showPreferences(window)) SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_REFRESH, 0), 0);
}

}  // namespace

void dispatchCommand(const MainWindow& frame, int command, HTREEITEM treeItem) {
  if (isSendToTarget(command)) {
    dispatchItemCommand(frame, command, treeItem);
    return;
  }
  switch (command) {
    case IDM_EXIT:
      SendMessageA(frame.window, WM_CLOSE, 0, 0);
      break;
    case IDM_TOOLBAR:
    case IDM_STATUS_BAR:
    case IDM_DESCRIPTION_BAR:
      toggleBar(frame, command);
      break;
    case IDM_LISTTIPS:
      toggleListtips(frame);
      break;
    case IDM_TEXT_ONLY:
    case IDM_WEB_PAGES_ONLY:
      // While Display All is on these filters have no effect; their
      // commands then fall to the item commands, which ignore them.
      if (!handleDocumentListCommand(command)) dispatchItemCommand(frame, command, treeItem);
      break;
    case IDM_REFRESH:
      refreshCacheCommand(frame);
      break;
    case IDM_SEARCH_CONTENTS:
      if (!refuseWhenBusy(work_kind::kAny)) searchCommand();
      break;
    case IDM_PREFERENCES:
      preferencesCommand(frame);
      break;
    case IDM_CLEAR_SEARCH_RESULTS:
      clearSearchResultsCommand();
      break;
    case IDM_UNHIDE_ALL:
      unhideAllCommand();
      break;
    case IDM_HELP_TOPICS:
      showHelpContents(frame.window);
      break;
    case IDM_SWITCH_PANE:
      switchPane(frame);
      break;
    case IDM_SELECT_ALL:
    case IDM_INVERT_SELECTION:
    case IDM_LIST:
    case IDM_DETAILS:
    case IDM_DISPLAY_ALL:
    case IDM_SORT_BY_TITLE:
    case IDM_SORT_BY_TYPE:
    case IDM_SORT_BY_URL:
    case IDM_SORT_BY_FILE_NAME:
    case IDM_SORT_BY_SIZE:
    case IDM_SORT_BY_DATE:
      handleDocumentListCommand(command);
      break;
    case IDM_SORT_DOMAINS_ALPHABETICALLY:
    case IDM_SORT_DOMAINS_HIERARCHICALLY:
    case IDM_SORT_DOMAINS_BY_DATE:
    case IDM_NAME_REFLECTS_SORT:
    case IDM_PREVIOUS_FOLDER:
    case IDM_NEXT_FOLDER:
      handleDomainTreeCommand(command);
      break;
    case IDM_FIND:
    case IDM_FIND_NEXT:
      findCommand(command == IDM_FIND_NEXT);
      break;
    case IDM_INFO:
      showAbout(frame.window);
      break;
    default:
      dispatchItemCommand(frame, command, treeItem);
      break;
  }
}
