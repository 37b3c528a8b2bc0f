#include "views/document_list_win32.h"

#include "app/main_window_win32.h"
#include "app/menu_states_win32.h"
#include "app/settings.h"
#include "views/listtip_win32.h"
#include "resource.h"

namespace {

// Header texts are cut to this length.
constexpr int kHeaderTextLength = 40;
constexpr int kSizeColumn = 4;

bool insertColumns(HWND list) {
  const Settings& settings = programSettings();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int column = 0; column < kDocumentColumnCount; ++column) {
    char text[kHeaderTextLength];
    LoadStringA(instance, IDS_COLUMN_TITLE + column, text, sizeof text);
    LVCOLUMNA description = {};
    description.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    description.fmt = column == kSizeColumn ? LVCFMT_RIGHT : LVCFMT_LEFT;
    description.cx = settings.columnWidths[column];
    description.pszText = text;
    description.iSubItem = column;
    if (SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&description)) < 0) return false;
  }
  return true;
}

}  // namespace

HWND createDocumentList(HWND parent) {
  const Settings& settings = programSettings();
  DWORD viewStyle = (settings.optionFlags & settings_flags::kDetailsView) ? LVS_REPORT : LVS_LIST;
  HWND list = CreateWindowExA(
      WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_SHAREIMAGELISTS | viewStyle, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDocumentListId)), GetModuleHandleA(nullptr), nullptr);
  if (!list) return nullptr;
  if (!insertColumns(list)) return nullptr;
  const MainWindow& frame = mainWindow();
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(frame.smallSystemImages));
  if (settings.optionFlags & settings_flags::kDisplayAll) {
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(frame.markImages));
  }
  // A tip that cannot be made leaves the list without tips.
  if (settings.optionFlags & settings_flags::kShowListtips) attachListTip(list);
  return list;
}

bool setUpDocumentListHeader(HWND) { return true; }

LRESULT handleDocumentListNotify(NMHDR* header) {
  // The commands follow the pane that has the focus.
  if (header->code == static_cast<UINT>(NM_SETFOCUS)) updateCommandStates();
  return 0;
}

ListStatistics documentListStatistics() { return ListStatistics{}; }

void markDocumentListForResort() {}
