#include "views/domain_tree_win32.h"

#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/settings.h"
#include "views/listtip_win32.h"

HWND createDomainTree(HWND parent) {
  HWND tree = CreateWindowExA(
      WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_NOTOOLTIPS, 0, 0,
      0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDomainTreeId)), GetModuleHandleA(nullptr), nullptr);
  if (!tree) return nullptr;
  SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(mainWindow().folderImages));
  // A tip that cannot be made leaves the tree without tips.
  if (programSettings().optionFlags & settings_flags::kShowListtips) attachListTip(tree);
  return tree;
}

LRESULT handleDomainTreeNotify(NMHDR* header) {
  // The commands follow the pane that has the focus.
  if (header->code == static_cast<UINT>(NM_SETFOCUS)) updateCommandStates();
  return 0;
}

// The panes show nothing of the store yet; the commands still follow it.
void refreshViews(int) { updateCommandStates(); }

void describeFolderForCommands(HTREEITEM, CommandContext* context) {
  context->folderKind = FolderKind::None;
  context->hasPreviousFolder = false;
  context->hasNextFolder = false;
}
