#include "views/document_list_win32.h"

#include <stdlib.h>

#include "app/settings.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "resource.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_header_win32.h"
#include "views/domain_order.h"
#include "views/domain_tree_win32.h"
#include "views/listed_documents.h"
#include "views/listtip_win32.h"
#include "views/viewed_store.h"

namespace {

// Header texts are cut to this length.
constexpr int kHeaderTextLength = 40;
// Counted from 0 like the control's columns, whereas the sort key counts from 1.
constexpr int kSizeColumn = 4;
// A fill that changes more items than this does not repaint as it goes.
constexpr int kQuietFillThreshold = 10;
// The control puts an item whose index exceeds the item count at the end.
constexpr int kAppendAtEnd = 2147483647;
// Flags of 0x3000 give index 3, which INDEXTOSTATEIMAGEMASK moves back to 0x3000, the place where
// the control keeps the state image. An index of 0 shows no image.
constexpr int kStateImageShift = 12;
constexpr uint32_t kStateImageBits = 0xF000;

struct ListState {
  ListStatistics statistics;
  // What the items show, so that a recount asks the control only for the
  // selected items.
  ListedDocuments listed;
  // Both never above 0; below 0 while suspended.
  int statisticsSuspension = 0;
  int redrawSuspension = 0;
  // Makes the next fill rewrite the items already shown and sort, even when nothing is appended.
  bool resortPending = false;
  // Not touched by resetListState, so a starter set before the control is created stays in force.
  DocumentDragStarter dragStarter = nullptr;
};

ListState state;

// A new control starts with nothing counted or suspended.
void resetListState() {
  state.statistics = ListStatistics{};
  state.listed.clear();
  state.statisticsSuspension = 0;
  state.redrawSuspension = 0;
  state.resortPending = false;
}

HWND listWindow() { return frameServices().listWindow(); }

int itemCount() { return static_cast<int>(SendMessageA(listWindow(), LVM_GETITEMCOUNT, 0, 0)); }

// Null when the control has no such item. The state handed back holds only the selection bit, as
// that is all the mask asks for, and it is left unwritten on failure, so callers set it to 0
// first.
Document* documentAt(int index, UINT* itemState = nullptr) {
  LVITEMA item = {};
  item.mask = LVIF_PARAM | LVIF_STATE;
  item.iItem = index;
  item.stateMask = LVIS_SELECTED;
  if (!SendMessageA(listWindow(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  if (itemState) *itemState = item.state;
  return reinterpret_cast<Document*>(item.lParam);
}

// The state image index is the nibble of the Hidden and Deleted flags.
UINT stateImageOf(uint32_t flags) { return INDEXTOSTATEIMAGEMASK((flags & kStateImageBits) >> kStateImageShift); }

// The weights are applied to the flags the document has now, not those it was added with. A fill
// changes items with the counting suspended and recounts at the end, so flags that changed in
// between leave no old share behind.
void countItem(const Document* document, int32_t item, int32_t selection) {
  if (document) countDocument(&state.statistics, lockedFlags(*document), document->size(), item, selection);
}

void writeStatusTexts() {
  char counts[64];
  char sizes[96];
  listStatusTexts(state.statistics, frameServices().progressShowing(), counts, sizeof counts, sizes, sizeof sizes);
  frameServices().showStatusTexts(counts, sizes);
}

void recountStatistics() {
  state.statistics = ListStatistics{};
  // Without a complete record of the listed documents, each item is asked for its document and
  // selection in one pass.
  if (!state.listed.complete()) {
    int count = itemCount();
    for (int i = 0; i < count; ++i) {
      UINT itemState = 0;
      Document* document = documentAt(i, &itemState);
      countItem(document, 1, (itemState & LVIS_SELECTED) ? 1 : 0);
    }
    return;
  }
  // Items and selection are counted apart here: with five documents listed and two selected, five
  // calls add an item and two more add a selection, and only the two selected items are fetched
  // from the control.
  state.listed.forEach([](const Document* document) { countItem(document, 1, 0); });
  HWND list = listWindow();
  for (int i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
       i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, i, LVNI_SELECTED))) {
    countItem(documentAt(i), 0, 1);
  }
}

void afterStatisticsChange() {
  writeStatusTexts();
  frameServices().selectionChanged();
}

// The documents a folder lists: every document of every domain of a
// top-level folder (whatever the domain's own Hidden flag), or those of a
// domain.
template <typename Visit>
void forEachDocumentOf(NamedItem* folder, Visit visit) {
  if (RootFolder* root = asRootFolder(folder)) {
    for (int32_t i = 0; i < root->count(); ++i) {
      Domain* domain = root->domain(i);
      for (int32_t j = 0; j < domain->count(); ++j) visit(domain->document(j));
    }
    return;
  }
  // A folder that is not a root folder is taken to be a domain without a check, so callers must
  // pass nothing else.
  Domain* domain = static_cast<Domain*>(folder);
  for (int32_t j = 0; j < domain->count(); ++j) visit(domain->document(j));
}

int32_t visibleCountOf(NamedItem* folder, uint32_t mask) {
  if (RootFolder* root = asRootFolder(folder)) return visibleDocumentCount(*root, mask);
  return visibleDocumentCount(*static_cast<Domain*>(folder), mask);
}

LVITEMA fullItemOf(Document* document, uint32_t flags) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_PARAM;
  // The control asks for each text through LVN_GETDISPINFO when it needs it, and onGetText
  // answers; no text is stored in the item.
  item.pszText = LPSTR_TEXTCALLBACKA;
  item.iImage = document->icon();
  item.state = stateImageOf(flags);
  // Limits the state change to the image, so rewriting an item that is already shown keeps its
  // selection and focus.
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.lParam = reinterpret_cast<LPARAM>(document);
  return item;
}

// Only Appended matters for sorting; Unchanged is also the answer when an item was deleted,
// rewritten or given another mark.
enum class SyncResult { Unchanged, Appended, Failed };

constexpr int kNoIndex = -1;

// Brings one document and its item in step. The fill calls it first with the index of each item
// shown, then with kNoIndex for each document of the folder; the pass mark set in the first round
// keeps the second from adding the document again.
SyncResult syncDocumentItem(Document* document, uint32_t mask, bool force, int index) {
  HWND list = listWindow();
  uint32_t flags = lockedFlags(*document);
  // A second item of the same document is left alone.
  if (flags & item_flags::kListPassMark) return SyncResult::Unchanged;
  // Set before the exclusion test, so an excluded document is also settled for the rest of the
  // pass. The flags tested below were read before this change.
  changeFlagsLocked(document, item_flags::kListPassMark, 0);
  if (flags & mask) {
    if (index != kNoIndex) SendMessageA(list, LVM_DELETEITEM, index, 0);
    return SyncResult::Unchanged;
  }
  if (index == kNoIndex || force) {
    LVITEMA item = fullItemOf(document, flags);
    if (index == kNoIndex) {
      item.iItem = kAppendAtEnd;
      if (SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) return SyncResult::Failed;
      // Recorded only after the control took the item; onItemDeleted takes it out again.
      state.listed.add(document);
      return SyncResult::Appended;
    }
    item.iItem = index;
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return SyncResult::Unchanged;
  }
  // Asks for the mark on display first, so that an item whose mark is right is not repainted.
  UINT shown = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
  if (shown != stateImageOf(flags)) {
    LVITEMA change = {};
    change.state = stateImageOf(flags);
    change.stateMask = LVIS_STATEIMAGEMASK;
    SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&change));
    SendMessageA(list, LVM_UPDATE, index, 0);
  }
  return SyncResult::Unchanged;
}

// The control hands over the lParam values of two items, which are their documents, and the sort
// key given to LVM_SORTITEMS.
int CALLBACK compareDocumentItems(LPARAM first, LPARAM second, LPARAM key) {
  const Document* a = reinterpret_cast<const Document*>(first);
  const Document* b = reinterpret_cast<const Document*>(second);
  if (!a || !b) return 0;
  return compareDocuments(*a, *b, static_cast<int32_t>(key));
}

void sortItems() {
  SendMessageA(listWindow(), LVM_SORTITEMS, static_cast<WPARAM>(programSettings().documentSortKey),
               reinterpret_cast<LPARAM>(compareDocumentItems));
}

void ensureFocusedVisible() {
  int focused = static_cast<int>(SendMessageA(listWindow(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0) SendMessageA(listWindow(), LVM_ENSUREVISIBLE, focused, FALSE);
}

bool insertColumns(HWND list) {
  const Settings& settings = programSettings();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int column = 0; column < kDocumentColumnCount; ++column) {
    char text[kHeaderTextLength];
    // Relies on the string ids of the headers following one another in column order.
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

void onGetText(NMLVDISPINFOA* request) {
  // The text is written into the control's own buffer, so a request without text, buffer or room
  // is left unanswered.
  if (!(request->item.mask & LVIF_TEXT) || !request->item.pszText || request->item.cchTextMax <= 0) return;
  const Document* document = reinterpret_cast<const Document*>(request->item.lParam);
  if (!document) {
    request->item.pszText[0] = 0;
    return;
  }
  documentColumnText(*document, request->item.iSubItem, request->item.pszText, request->item.cchTextMax);
}

bool statisticsSuspended() { return state.statisticsSuspension < 0; }

LRESULT onItemInserted(const NMLISTVIEW& change) {
  if (statisticsSuspended()) return FALSE;
  UINT itemState = 0;
  Document* document = documentAt(change.iItem, &itemState);
  countItem(document, 1, (itemState & LVIS_SELECTED) ? 1 : 0);
  afterStatisticsChange();
  return FALSE;
}

LRESULT onItemDeleted(const NMLISTVIEW& change) {
  // Done even while the counting is suspended, because the recount at the end walks this record.
  state.listed.remove(reinterpret_cast<const Document*>(change.lParam));
  if (statisticsSuspended()) return FALSE;
  UINT itemState = 0;
  // The notification comes before the item goes, so its document and selection can still be read
  // and subtracted. Deleting a selected item takes 1 from both the items and the selected ones.
  Document* document = documentAt(change.iItem, &itemState);
  countItem(document, -1, (itemState & LVIS_SELECTED) ? -1 : 0);
  afterStatisticsChange();
  return FALSE;
}

LRESULT onItemChanged(const NMLISTVIEW& change) {
  if (statisticsSuspended()) return FALSE;
  // Only a flip of the selection bit counts. A change of focus or of the state image leaves the
  // bit equal in both states and would otherwise count a selected item twice.
  if (!(change.uChanged & LVIF_STATE) || !((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) return FALSE;
  if (change.iItem < 0) {
    // A change of every item at once.
    recountStatistics();
  } else {
    countItem(documentAt(change.iItem), 0, (change.uNewState & LVIS_SELECTED) ? 1 : -1);
  }
  afterStatisticsChange();
  return FALSE;
}

LRESULT onAllItemsDeleted() {
  state.statistics = ListStatistics{};
  state.listed.clear();
  if (!statisticsSuspended()) afterStatisticsChange();
  // No per-item deletions follow.
  return TRUE;
}

// Wine's list view moves the selection with the focus only when the key
// takes the focus to another item: in a list of one document, or on Home
// at the first item, the focused item stays unselected, and Enter then has
// nothing to open. Selecting the focused item alone before the list moves
// on gives the same result wherever the key leads.
void onKeyDown(const NMLVKEYDOWN& key) {
  switch (key.wVKey) {
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      break;
    default:
      return;
  }
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) return;
  HWND list = key.hdr.hwndFrom;
  int focused = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused < 0 || (SendMessageA(list, LVM_GETITEMSTATE, focused, LVIS_SELECTED) & LVIS_SELECTED)) return;
  LVITEMA change = {};
  change.stateMask = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&change));
  change.state = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&change));
}

void sendCommand(int command) { SendMessageA(frameServices().frameWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0); }

// GetKeyState is negative while a key is down, so a double click with Alt held opens the
// properties instead of the document.
void onDoubleClick() { sendCommand((GetKeyState(VK_MENU) < 0) ? IDM_PROPERTIES : IDM_OPEN); }

void setViewStyle(bool details) {
  Settings& settings = programSettings();
  if (details) {
    settings.optionFlags |= settings_flags::kDetailsView;
  } else {
    settings.optionFlags &= ~settings_flags::kDetailsView;
  }
  HWND list = listWindow();
  LONG style = GetWindowLongA(list, GWL_STYLE);
  SetWindowLongA(list, GWL_STYLE, (style & ~LVS_TYPEMASK) | (details ? LVS_REPORT : LVS_LIST));
  // A new view style alone leaves the rows where the old one put them (the
  // first one under the arriving header) and the old pixels in place: the
  // control is laid out and repainted whole.
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  frameServices().viewTogglesChanged();
}

void flipFilter(uint32_t flag) {
  programSettings().optionFlags ^= flag;
  frameServices().viewTogglesChanged();
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
}

void flipDisplayAll() {
  Settings& settings = programSettings();
  settings.optionFlags ^= settings_flags::kDisplayAll;
  frameServices().viewTogglesChanged();
  HIMAGELIST marks = (settings.optionFlags & settings_flags::kDisplayAll) ? frameServices().markImages() : nullptr;
  SendMessageA(listWindow(), LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(marks));
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
  // The list moves its titles without repainting them: the marks' room
  // and the old titles would stay where they were drawn.
  InvalidateRect(listWindow(), nullptr, TRUE);
}

void sortByColumn(int32_t column) {
  Settings& settings = programSettings();
  // The new key must be stored before the sort, which reads it from the settings, as the header
  // does when it draws the arrow.
  settings.documentSortKey = nextDocumentSortKey(settings.documentSortKey, column);
  sortItems();
  // The arrow moves with the key.
  InvalidateRect(reinterpret_cast<HWND>(SendMessageA(listWindow(), LVM_GETHEADER, 0, 0)), nullptr, TRUE);
}

// Select All and Invert Selection, one item at a time without repainting
// or counting until all are done.
void changeEverySelection(bool invert) {
  HWND list = listWindow();
  SetFocus(list);
  int count = itemCount();
  if (count == 0) return;
  suspendDocumentListStatistics();
  suspendDocumentListRedraw();
  for (int i = 0; i < count; ++i) {
    LVITEMA change = {};
    change.stateMask = LVIS_SELECTED;
    bool selected = (SendMessageA(list, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    change.state = (invert && selected) ? 0 : LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&change));
  }
  resumeDocumentListRedraw();
  resumeDocumentListStatistics();
  frameServices().selectionChanged();
}

}  // namespace

HWND createDocumentList(HWND parent) {
  const Settings& settings = programSettings();
  DWORD viewStyle = (settings.optionFlags & settings_flags::kDetailsView) ? LVS_REPORT : LVS_LIST;
  HWND list = CreateWindowExA(
      WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_SHAREIMAGELISTS | viewStyle, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDocumentListId)), GetModuleHandleA(nullptr), nullptr);
  if (!list) return nullptr;
  resetListState();
  if (!insertColumns(list)) return nullptr;
  FrameServices& host = frameServices();
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(host.smallSystemImages()));
  if (settings.optionFlags & settings_flags::kDisplayAll) {
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(host.markImages()));
  }
  // A tip that cannot be made leaves the list without tips.
  if (settings.optionFlags & settings_flags::kShowListtips) attachListTip(list);
  return list;
}

bool setUpDocumentListHeader(HWND list) { return setUpSortArrowHeader(list); }

LRESULT handleDocumentListNotify(NMHDR* header) {
  const NMLISTVIEW& change = *reinterpret_cast<NMLISTVIEW*>(header);
  switch (header->code) {
    case LVN_GETDISPINFOA:
      onGetText(reinterpret_cast<NMLVDISPINFOA*>(header));
      return TRUE;
    case LVN_INSERTITEM:
      return onItemInserted(change);
    case LVN_DELETEITEM:
      return onItemDeleted(change);
    case LVN_DELETEALLITEMS:
      return onAllItemsDeleted();
    case LVN_ITEMCHANGED:
      return onItemChanged(change);
    case NM_SETFOCUS:
      // The commands follow the pane that has the focus.
      frameServices().selectionChanged();
      break;
    case LVN_COLUMNCLICK:
      sendCommand(IDM_SORT_BY_TITLE + change.iSubItem);
      break;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
      if (state.dragStarter) state.dragStarter(header->code == LVN_BEGINRDRAG);
      break;
    case NM_DBLCLK:
      onDoubleClick();
      break;
    case LVN_KEYDOWN:
      onKeyDown(*reinterpret_cast<NMLVKEYDOWN*>(header));
      break;
    default:
      break;
  }
  return 0;
}

ListStatistics documentListStatistics() { return state.statistics; }

void markDocumentListForResort() { state.resortPending = true; }

void fillDocumentList(NamedItem* folder) {
  if (!folder) folder = selectedFolder();
  if (!folder || !listWindow()) return;
  suspendDocumentListStatistics();
  forEachDocumentOf(folder, [](Document* document) { changeFlagsLocked(document, 0, item_flags::kListPassMark); });
  uint32_t mask = exclusionMask(programSettings().optionFlags);
  bool force = state.resortPending;
  int count = itemCount();
  bool quiet = abs(count - visibleCountOf(folder, mask)) > kQuietFillThreshold;
  if (quiet) suspendDocumentListRedraw();
  // From the end, so that a deletion never shifts an item still to come.
  for (int i = count - 1; i >= 0; --i) {
    if (Document* document = documentAt(i)) syncDocumentItem(document, mask, force, i);
  }
  bool appended = false;
  forEachDocumentOf(folder, [&](Document* document) {
    if (syncDocumentItem(document, mask, force, kNoIndex) == SyncResult::Appended) appended = true;
  });
  if (appended || force) sortItems();
  ensureFocusedVisible();
  resumeDocumentListStatistics();
  if (quiet) resumeDocumentListRedraw();
  frameServices().selectionChanged();
  state.resortPending = false;
}

void forEachSelectedDocument(DocumentVisitor visit, void* argument) {
  HWND list = listWindow();
  if (!list) return;
  // Starts before the first item with -1 and ends when the control answers -1. The walk goes by
  // index, so a visitor that deletes items shifts those still to come.
  for (int i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
       i = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, i, LVNI_SELECTED))) {
    if (Document* document = documentAt(i)) visit(document, argument);
  }
}

Document* firstSelectedDocument() {
  HWND list = listWindow();
  if (!list) return nullptr;
  int first = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  return first >= 0 ? documentAt(first) : nullptr;
}

// May be nested: each call lowers the counter by one, and counting starts again when as many
// resumes have brought it back to 0.
void suspendDocumentListStatistics() { --state.statisticsSuspension; }

void resumeDocumentListStatistics() {
  // A resume without a suspension is ignored, which keeps the counter from rising above 0.
  if (state.statisticsSuspension >= 0) return;
  if (++state.statisticsSuspension < 0) return;
  recountStatistics();
  writeStatusTexts();
}

void suspendDocumentListRedraw() {
  // Only the step from 0 to -1 reaches the control; nested calls just count.
  if (--state.redrawSuspension == -1) SendMessageA(listWindow(), WM_SETREDRAW, FALSE, 0);
}

void resumeDocumentListRedraw() {
  if (state.redrawSuspension >= 0) return;
  if (++state.redrawSuspension == 0) SendMessageA(listWindow(), WM_SETREDRAW, TRUE, 0);
}

bool handleDocumentListCommand(int command) {
  switch (command) {
    case IDM_SELECT_ALL:
      changeEverySelection(false);
      return true;
    case IDM_INVERT_SELECTION:
      changeEverySelection(true);
      return true;
    case IDM_LIST:
      setViewStyle(false);
      return true;
    case IDM_DETAILS:
      setViewStyle(true);
      return true;
    case IDM_TEXT_ONLY:
    case IDM_WEB_PAGES_ONLY:
      // With Display All on these filters have no effect on the mask, so the command is reported
      // as not handled and the settings stay as they are.
      if (programSettings().optionFlags & settings_flags::kDisplayAll) return false;
      flipFilter(command == IDM_TEXT_ONLY ? settings_flags::kTextOnly : settings_flags::kWebPagesOnly);
      return true;
    case IDM_DISPLAY_ALL:
      flipDisplayAll();
      return true;
    case IDM_SORT_BY_TITLE:
    case IDM_SORT_BY_TYPE:
    case IDM_SORT_BY_URL:
    case IDM_SORT_BY_FILE_NAME:
    case IDM_SORT_BY_SIZE:
    case IDM_SORT_BY_DATE:
      // Gives 1 for the title up to 6 for the date, the column numbers nextDocumentSortKey
      // expects; this relies on the ids following one another directly after
      // IDM_NAME_REFLECTS_SORT.
      sortByColumn(command - IDM_NAME_REFLECTS_SORT);
      return true;
    default:
      return false;
  }
}

void setDocumentDragStarter(DocumentDragStarter starter) { state.dragStarter = starter; }
