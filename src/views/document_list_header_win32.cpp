#include "views/document_list_header_win32.h"

#include <commctrl.h>

#include "app/settings.h"
#include "resource.h"
#include "views/drawn_text_win32.h"

namespace {

constexpr int kArrowSize = 8;
constexpr int kHeaderTextLength = 40;
constexpr int kInset = 2;
constexpr int kTextMargin = 4;

// The list's own window procedure and the arrows; one list per program.
WNDPROC listProcedure = nullptr;
HBITMAP arrows = nullptr;

// The greys of the bitmap follow the system colours at load time.
HBITMAP loadArrows() { return CreateMappedBitmap(GetModuleHandleA(nullptr), IDB_SORT_ARROWS, 0, nullptr, 0); }

void drawArrow(HDC dc, int x, int y, bool descending) {
  if (!arrows) return;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ previous = SelectObject(source, arrows);
  BitBlt(dc, x, y, kArrowSize, kArrowSize, source, descending ? kArrowSize : 0, 0, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
}

void drawHeaderItem(const DRAWITEMSTRUCT& item) {
  if (static_cast<int>(item.itemID) < 0) return;
  RECT r = item.rcItem;
  InflateRect(&r, -kInset, -kInset);
  if (r.left >= r.right) return;
  HDC dc = item.hDC;
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);

  char text[kHeaderTextLength + 1] = "";
  HDITEMA header = {};
  header.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  header.pszText = text;
  header.cchTextMax = sizeof text;
  SendMessageA(item.hwndItem, HDM_GETITEMA, item.itemID, reinterpret_cast<LPARAM>(&header));
  int32_t key = programSettings().documentSortKey;
  // Widened: the stored key comes from the registry and may be any value.
  int64_t magnitude = key < 0 ? -static_cast<int64_t>(key) : key;
  bool sorted = magnitude - 1 == static_cast<int64_t>(item.itemID);

  DrawnText drawn(dc, text, lstrlenA(text));
  int textY = r.top + (r.bottom - r.top - drawn.height()) / 2;
  int arrowY = r.top + (r.bottom - r.top - kArrowSize) / 2;
  int textX;
  int arrowX;
  UINT alignment;
  if (header.fmt & HDF_RIGHT) {
    alignment = TA_RIGHT;
    textX = r.right - kTextMargin;
    arrowX = r.right - 12;
    if (sorted) textX = r.right - 16;
  } else {
    alignment = TA_LEFT;
    textX = r.left + kTextMargin;
    arrowX = textX + drawn.width() + kTextMargin;
  }
  if (item.itemState & ODS_SELECTED) {
    ++textX;
    ++textY;
    ++arrowX;
    ++arrowY;
  }
  UINT previousAlignment = SetTextAlign(dc, alignment);
  drawn.draw(dc, textX, textY, ETO_CLIPPED, &r);
  SetTextAlign(dc, previousAlignment);
  // A column too narrow for the arrow shows none.
  if (sorted && arrowX >= r.left && arrowX + kArrowSize <= r.right) drawArrow(dc, arrowX, arrowY, key < 0);
}

LRESULT CALLBACK sortArrowListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC next = listProcedure;
  switch (message) {
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlType == ODT_HEADER) {
        drawHeaderItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_SIZE: {
      // The header repaints only what a new width uncovers, which would
      // leave the divider of its empty area where the list used to end.
      LRESULT result = CallWindowProcA(next, list, message, wParam, lParam);
      InvalidateRect(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), nullptr, TRUE);
      return result;
    }
    case WM_SYSCOLORCHANGE:
      if (HBITMAP reloaded = loadArrows()) {
        if (arrows) DeleteObject(arrows);
        arrows = reloaded;
      }
      break;
    case WM_NCDESTROY:
      if (arrows) DeleteObject(arrows);
      arrows = nullptr;
      // The window takes no message after this one; a new list may be
      // subclassed again.
      listProcedure = nullptr;
      break;
    default:
      break;
  }
  return CallWindowProcA(next, list, message, wParam, lParam);
}

void markItemsOwnerDrawn(HWND header) {
  int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    item.fmt |= HDF_OWNERDRAW;
    SendMessageA(header, HDM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace

bool setUpSortArrowHeader(HWND list) {
  if (listProcedure) return true;
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  if (!header) return false;
  markItemsOwnerDrawn(header);
  arrows = loadArrows();
  if (!arrows) return false;
  listProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sortArrowListProcedure)));
  return listProcedure != nullptr;
}
