// The subclass procedures of the tree and the list: they find the text under
// the mouse, decide whether the control clips it and tell the control's tip
// window, which runs the timing and the painting.
#include <windows.h>
#include <commctrl.h>

#include <new>

#include "format/string_helpers.h"
#include "views/listtip_geometry.h"
#include "views/listtip_state.h"
#include "views/listtip_win32.h"
#include "views/listtip_window_win32.h"

namespace {

constexpr uint32_t kHookEnabled = 0x1;
constexpr uint32_t kHookReportView = 0x10;

// The head both hooks share; the control's "QV_ViewTip" property points at it.
struct ControlHook {
  HWND control;
  WNDPROC previous;
  HWND tip;
  uint32_t flags;
};

// The cell holds good only while currentRow is not negative, and the column measurements only
// while columns.count is not negative.
struct ListHook : ControlHook {
  int32_t currentRow;  // -1 none
  RECT cell;           // of the current row and column
  ListColumns columns;
};

struct TreeHook : ControlHook {
  HTREEITEM currentItem;  // null none
  RECT line;              // the current item's whole line
};

// The property's name, through one global atom added once for the run.
ATOM tipAtom = 0;

// The property functions accept an atom in the low word of a string pointer in place of a name, so
// tipAtom must be set before this is used.
LPCSTR propertyName() { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(tipAtom)); }

// The property is the hook's record, but reading it is a round trip to the
// Wine server (about 40 microseconds), and the hook is looked up for every
// message the control receives: filling a list of 10,000 items paid over
// half a second for it. The few hooked controls are kept here as well.
struct KnownHook {
  HWND control;
  ControlHook* hook;
};
KnownHook knownHooks[4];

// When the four places are taken the hook is simply not kept here, and hookOf finds it through the
// window property.
void rememberHook(HWND control, ControlHook* hook) {
  for (KnownHook& known : knownHooks) {
    if (!known.control) {
      known = KnownHook{control, hook};
      return;
    }
  }
}

// Must run when the control goes: Windows can give the same handle to a new window, which would
// then find the deleted hook.
void forgetHook(HWND control) {
  for (KnownHook& known : knownHooks) {
    if (known.control == control) known = KnownHook{nullptr, nullptr};
  }
}

ControlHook* hookOf(HWND control) {
  for (const KnownHook& known : knownHooks) {
    if (known.control == control) return known.hook;
  }
  if (!tipAtom) return nullptr;
  return static_cast<ControlHook*>(GetPropA(control, propertyName()));
}

TipRect tipRectOf(const RECT& rect) { return TipRect{rect.left, rect.top, rect.right, rect.bottom}; }

bool isClientMouseMessage(UINT message) { return message >= kTipFirstMouseMessage && message <= kTipLastMouseMessage; }

bool isMouseMessage(UINT message) {
  return isClientMouseMessage(message) ||
         (message >= kTipFirstNonClientMouseMessage && message <= kTipLastNonClientMouseMessage);
}

bool isMoveWithoutButtons(UINT message, WPARAM wParam) {
  return message == WM_MOUSEMOVE && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
}

// Mouse coordinates are signed 16-bit values, negative left of or above the client area, as can
// happen during capture: a low word of 0xFFFB must give -5, not 65531.
POINT pointOf(LPARAM lParam) {
  POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return point;
}

// SendMessageA returns after the tip has handled the message, so the relayed record can live on
// this stack.
void relayToTip(const ControlHook* hook, UINT message, WPARAM wParam, LPARAM lParam) {
  TipRelay relayed = {hook->control, message, wParam, lParam};
  SendMessageA(hook->tip, TIP_RELAY, 0, reinterpret_cast<LPARAM>(&relayed));
}

void offerTipItem(const ControlHook* hook, const TipItem* item) {
  SendMessageA(hook->tip, TIP_SETITEM, 0, reinterpret_cast<LPARAM>(item));
}

// Tips only for the window the user works in.
bool isInActiveWindow(HWND control) {
  // GetActiveWindow answers for the calling thread's windows, and IsChild accepts a control at any
  // depth below the active one.
  HWND active = GetActiveWindow();
  return active && IsChild(active, control);
}

// A control may answer with a pointer to a text of its own instead of
// filling the buffer.
void keepReturnedText(char* buffer, const char* returned) {
  // The callback marker is not the address of a text, so it must not be copied from.
  if (!returned || returned == buffer || returned == LPSTR_TEXTCALLBACKA) return;
  copyBounded(buffer, returned, kTipTextCapacity);
}

// The records have no virtual destructor, so isList must name the type they were created as. The
// control's handle is copied out before the delete because the property and the cache entry are
// cleared after it.
void releaseHook(ControlHook* hook, bool isList) {
  if (IsWindow(hook->tip)) DestroyWindow(hook->tip);
  HWND control = hook->control;
  if (isList) {
    delete static_cast<ListHook*>(hook);
  } else {
    delete static_cast<TreeHook*>(hook);
  }
  RemovePropA(control, propertyName());
  forgetHook(control);
}

bool commonControlsOfferInitEx() {
  static int offered = -1;
  if (offered < 0) {
    HMODULE library = LoadLibraryA("comctl32.dll");
    offered = library && GetProcAddress(library, "InitCommonControlsEx") ? 1 : 0;
    if (library) FreeLibrary(library);
  }
  return offered == 1;
}

int32_t iconWidth(HIMAGELIST images) {
  int width = 0;
  int height = 0;
  if (!images || !ImageList_GetIconSize(images, &width, &height)) return 0;
  return width;
}

bool isReportView(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT; }

// Asks for columns from index 0 until one is refused, up to kListTipMaxColumns. Columns past that
// limit have no measured width, so locateListCell finds no cell there and they get no tip.
void measureColumns(ListHook* hook) {
  HWND list = hook->control;
  ListColumns& columns = hook->columns;
  // The newer common controls draw the first column's text one edge further
  // right.
  columns.firstColumnOffset = iconWidth(ListView_GetImageList(list, LVSIL_SMALL)) +
                              iconWidth(ListView_GetImageList(list, LVSIL_STATE)) +
                              (commonControlsOfferInitEx() ? GetSystemMetrics(SM_CXEDGE) : 0);
  columns.margin = 2 * GetSystemMetrics(SM_CXBORDER);
  int32_t count = 0;
  for (; count < kListTipMaxColumns; ++count) {
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    if (!SendMessageA(list, LVM_GETCOLUMNA, count, reinterpret_cast<LPARAM>(&column))) break;
    columns.widths[count] = column.cx;
    columns.alignments[count] = static_cast<uint8_t>(column.fmt & LVCFMT_JUSTIFYMASK);
  }
  columns.count = count;
}

// The count of -1 makes the next hit test measure again, and clearing the row makes the next plain
// mouse move run that hit test even inside the same cell.
void forgetColumns(ListHook* hook) {
  hook->columns.count = -1;
  hook->currentRow = -1;
}

// Withdraws the tip item once: further scroll or insert messages find the row already at -1 and
// send nothing.
void forgetRow(ListHook* hook) {
  if (hook->currentRow >= 0) offerTipItem(hook, nullptr);
  hook->currentRow = -1;
}

ColumnAlignment alignmentOf(uint8_t format) {
  switch (format) {
    case kAlignRight:
      return kAlignRight;
    case kAlignCentre:
      return kAlignCentre;
    default:
      return kAlignLeft;
  }
}

void readCellText(HWND list, int32_t row, int32_t column, char* buffer) {
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = kTipTextCapacity;
  SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  keepReturnedText(buffer, item.pszText);
}

// Clears the row first, so that each early return before a cell is found leaves the next mouse
// move to try again. Columns are measured here when needed; the geometry functions then pick the
// cell and decide whether its text gets a tip.
void hitTestList(ListHook* hook, POINT at) {
  hook->currentRow = -1;
  HWND list = hook->control;
  if (!isInActiveWindow(list)) return;
  if (hook->columns.count < 0) measureColumns(hook);
  if (hook->columns.count == 0) return;
  ListRows rows;
  rows.itemCount = ListView_GetItemCount(list);
  if (rows.itemCount <= 0) return;
  rows.topIndex = ListView_GetTopIndex(list);
  RECT bounds;
  if (!ListView_GetItemRect(list, rows.topIndex, &bounds, LVIR_BOUNDS)) return;
  rows.topRowBounds = tipRectOf(bounds);

  ListCell cell;
  if (!locateListCell(hook->columns, rows, TipPoint{at.x, at.y}, &cell)) return;
  // Set before the text is judged: a cell whose text needs no tip still counts as current, and
  // moves inside it cause no further queries to the control.
  hook->currentRow = cell.row;
  hook->cell = RECT{cell.cell.left, cell.cell.top, cell.cell.right, cell.cell.bottom};

  TipItem item = {};
  readCellText(list, cell.row, cell.column, item.text);
  int32_t width = static_cast<int32_t>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(item.text)));
  RECT client = {0, 0, 0, 0};
  GetClientRect(list, &client);
  TipRect offered;
  if (!offerListText(cell.textRect, alignmentOf(hook->columns.alignments[cell.column]), width, client.right,
                     &offered)) {
    return;
  }
  item.hot = offered;
  item.textRect = offered;
  offerTipItem(hook, &item);
}

// What a message does to the columns and the current row, whatever the
// hook's enabled state.
void noteListChange(ListHook* hook, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
    case WM_STYLECHANGED:
      hook->flags = isReportView(hook->control) ? (hook->flags | kHookReportView) : (hook->flags & ~kHookReportView);
      forgetColumns(hook);
      SendMessageA(hook->tip, TIP_ENABLE, (hook->flags & kHookReportView) ? 1 : 0, 0);
      break;
    case WM_WININICHANGE:
    case LVM_SETIMAGELIST:
    case LVM_SETCOLUMNA:
    case LVM_SETCOLUMNW:
    case LVM_INSERTCOLUMNA:
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNWIDTH:
      forgetColumns(hook);
      break;
    case WM_NOTIFY: {
      // The header is the list's topmost child.
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->hwndFrom == GetWindow(hook->control, GW_CHILD)) forgetColumns(hook);
      break;
    }
    // These can move or change rows while the mouse stands still, so the remembered cell may now
    // hold another text.
    case WM_KEYDOWN:
    case WM_HSCROLL:
    case WM_VSCROLL:
    // The wheel scrolls the list without a scroll message.
    case WM_MOUSEWHEEL:
    case LVM_SETITEMA:
    case LVM_SETITEMW:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_ENSUREVISIBLE:
    case LVM_SCROLL:
    case LVM_UPDATE:
    case LVM_SETITEMTEXTA:
    case LVM_SETITEMTEXTW:
    case LVM_SORTITEMS:
      forgetRow(hook);
      break;
    // The queries that hitTestList and measureColumns send to the list come back through its hook
    // procedure and end here. Adding one of them to the cases above would clear the row or columns
    // while they are being worked out.
    default:
      break;
  }
}

// Relays a mouse message to the tip first, then looks for a new cell if the pointer has left the
// old one, then notes what the message changes, and last passes it to the control's previous
// procedure. The remembered state is therefore dropped before the control acts on the change.
LRESULT CALLBACK listHookProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  ListHook* hook = static_cast<ListHook*>(hookOf(list));
  if (!hook) return DefWindowProcA(list, message, wParam, lParam);
  // Copied now because releaseHook deletes the hook on WM_NCDESTROY, and the previous procedure
  // must still get that message.
  WNDPROC previous = hook->previous;
  const uint32_t live = kHookEnabled | kHookReportView;
  if ((hook->flags & live) == live && isMouseMessage(message)) {
    relayToTip(hook, message, wParam, lParam);
    POINT at = pointOf(lParam);
    if (isMoveWithoutButtons(message, wParam) && (hook->currentRow < 0 || !PtInRect(&hook->cell, at))) {
      hitTestList(hook, at);
    }
  }
  if (message == WM_NCDESTROY) {
    releaseHook(hook, true);
  } else {
    noteListChange(hook, message, lParam);
  }
  return CallWindowProcA(previous, list, message, wParam, lParam);
}

bool readTreeItemText(HWND tree, HTREEITEM treeItem, char* buffer) {
  TVITEMA item = {};
  item.mask = TVIF_TEXT;
  item.hItem = treeItem;
  item.pszText = buffer;
  item.cchTextMax = kTipTextCapacity;
  if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return false;
  keepReturnedText(buffer, item.pszText);
  return true;
}

// Remembers whether an item was current, so that moving across empty space withdraws it once and
// not on each move.
void hitTestTree(TreeHook* hook, POINT at) {
  HTREEITEM before = hook->currentItem;
  hook->currentItem = nullptr;
  HWND tree = hook->control;
  HTREEITEM found = nullptr;
  RECT line;
  RECT text;
  if (isInActiveWindow(tree)) {
    TVHITTESTINFO hit = {};
    hit.pt = at;
    found = TreeView_HitTest(tree, &hit);
    // An item without both rectangles is treated as none, so line and text are filled whenever
    // found is still set after this.
    if (found &&
        (!TreeView_GetItemRect(tree, found, &line, FALSE) || !TreeView_GetItemRect(tree, found, &text, TRUE))) {
      found = nullptr;
    }
  }
  if (!found) {
    if (before) offerTipItem(hook, nullptr);
    return;
  }
  hook->currentItem = found;
  hook->line = line;
  TipItem item = {};
  // Returning here keeps currentItem and line set, so moves along a line whose text fits do not
  // test it again.
  if (!treeTipTextRect(tipRectOf(line), tipRectOf(text), 2 * GetSystemMetrics(SM_CXBORDER), &item.textRect)) return;
  if (!readTreeItemText(tree, found, item.text)) return;
  item.hot = tipRectOf(line);
  offerTipItem(hook, &item);
}

// Forgets the item on changes that can move, rename or remove lines. The withdrawal is sent only
// if an item was current, so filling a tree does not cost a message to the tip for each insertion.
void noteTreeChange(TreeHook* hook, UINT message) {
  switch (message) {
    case WM_SIZE:
    case WM_WININICHANGE:
    case WM_STYLECHANGED:
    case WM_KEYDOWN:
    case WM_HSCROLL:
    case WM_VSCROLL:
    // The wheel scrolls the tree without a scroll message.
    case WM_MOUSEWHEEL:
    case TVM_INSERTITEMA:
    case TVM_INSERTITEMW:
    case TVM_DELETEITEM:
    case TVM_EXPAND:
    case TVM_SETINDENT:
    case TVM_SETIMAGELIST:
    case TVM_SETITEMA:
    case TVM_SETITEMW:
    case TVM_SORTCHILDREN:
    case TVM_ENSUREVISIBLE:
    case TVM_SORTCHILDRENCB:
      if (hook->currentItem) offerTipItem(hook, nullptr);
      hook->currentItem = nullptr;
      break;
    default:
      break;
  }
}

// Works in the same order as listHookProc, but with the enabled flag alone as the condition, since
// a tree has no report view to wait for.
LRESULT CALLBACK treeHookProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
  TreeHook* hook = static_cast<TreeHook*>(hookOf(tree));
  if (!hook) return DefWindowProcA(tree, message, wParam, lParam);
  WNDPROC previous = hook->previous;
  if ((hook->flags & kHookEnabled) && isMouseMessage(message)) {
    relayToTip(hook, message, wParam, lParam);
    POINT at = pointOf(lParam);
    if (isMoveWithoutButtons(message, wParam) && (!hook->currentItem || !PtInRect(&hook->line, at))) {
      hitTestTree(hook, at);
    }
  }
  if (message == WM_NCDESTROY) {
    releaseHook(hook, false);
  } else {
    noteTreeChange(hook, message);
  }
  return CallWindowProcA(previous, tree, message, wParam, lParam);
}

enum class ControlKind { Other, Tree, List };

// Compares the whole class name without regard to case, so a control registered under another name
// is Other even if it is built on a tree or list.
ControlKind kindOf(HWND control) {
  char className[32];
  if (!GetClassNameA(control, className, sizeof className)) return ControlKind::Other;
  if (lstrcmpiA(className, WC_TREEVIEWA) == 0) return ControlKind::Tree;
  if (lstrcmpiA(className, WC_LISTVIEWA) == 0) return ControlKind::List;
  return ControlKind::Other;
}

// Sets the property and puts the hook's procedure in front of the
// control's; undoes the property when the subclass fails.
bool installHook(ControlHook* hook, WNDPROC procedure) {
  if (!SetPropA(hook->control, propertyName(), hook)) return false;
  // Zero is both a possible previous value and the failure result of SetWindowLongPtrA; clearing
  // the error first lets the next check tell them apart.
  SetLastError(0);
  LONG_PTR previous = SetWindowLongPtrA(hook->control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (!previous && GetLastError() != 0) {
    RemovePropA(hook->control, propertyName());
    return false;
  }
  hook->previous = reinterpret_cast<WNDPROC>(previous);
  // Remembered after the subclass succeeds, so a failed install leaves no cache entry for the
  // record its caller then deletes.
  rememberHook(hook->control, hook);
  return true;
}

// The hook of a list: a new one when `existing` is null (given the new tip
// window), else the existing one re-enabled.
bool attachList(HWND list, ControlHook* existing, HWND newTip) {
  // A list attached before keeps its record, tip window and place in the procedure chain; the row,
  // columns and flags are reset.
  ListHook* hook = existing ? static_cast<ListHook*>(existing) : new (std::nothrow) ListHook();
  if (!hook) return false;
  if (!existing) {
    hook->control = list;
    hook->tip = newTip;
  }
  hook->currentRow = -1;
  hook->columns.count = -1;
  hook->flags = kHookEnabled | (isReportView(list) ? kHookReportView : 0);
  if (!existing && !installHook(hook, listHookProc)) {
    delete hook;
    return false;
  }
  // Tips are live only in report view.
  SendMessageA(hook->tip, TIP_ENABLE, (hook->flags & kHookReportView) ? 1 : 0, 0);
  return true;
}

bool attachTree(HWND tree, ControlHook* existing, HWND newTip) {
  TreeHook* hook = existing ? static_cast<TreeHook*>(existing) : new (std::nothrow) TreeHook();
  if (!hook) return false;
  if (!existing) {
    hook->control = tree;
    hook->tip = newTip;
  }
  hook->currentItem = nullptr;
  hook->flags = kHookEnabled;
  if (!existing && !installHook(hook, treeHookProc)) {
    delete hook;
    return false;
  }
  SendMessageA(hook->tip, TIP_ENABLE, 1, 0);
  return true;
}

}  // namespace

// Attaching a second time is allowed and re-enables the first hook. The atom must exist before
// installHook sets the property named by it, and a control of another kind is refused before
// anything is registered or created.
bool attachListTip(HWND control) {
  ControlKind kind = kindOf(control);
  if (kind == ControlKind::Other) return false;
  if (!registerListTipClass()) return false;
  if (!tipAtom) tipAtom = GlobalAddAtomA(kListTipClass);
  if (!tipAtom) return false;
  ControlHook* existing = hookOf(control);
  HWND newTip = nullptr;
  if (!existing) {
    newTip = createListTipWindow(control);
    if (!newTip) return false;
  }
  bool attached =
      kind == ControlKind::List ? attachList(control, existing, newTip) : attachTree(control, existing, newTip);
  // Only a window created by this call is destroyed; on a repeated attach newTip is null and the
  // existing tip stays.
  if (!attached && newTip) DestroyWindow(newTip);
  return attached;
}

// Turns the tips off but leaves the subclass, the record and the tip window in place until
// WM_NCDESTROY releases them, so that a later attach can switch them on again.
bool detachListTip(HWND control) {
  ControlHook* hook = hookOf(control);
  if (!hook) return false;
  hook->flags &= ~kHookEnabled;
  if (IsWindow(hook->tip)) SendMessageA(hook->tip, TIP_ENABLE, 0, 0);
  return true;
}

HWND listTipWindowOf(HWND control) {
  ControlHook* hook = hookOf(control);
  return hook ? hook->tip : nullptr;
}
