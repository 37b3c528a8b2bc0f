#include "actions/properties_win32.h"

#include <commctrl.h>

#include "app/dialog_help_win32.h"
#include "app/modal_calls_win32.h"
#include "app/work_area_win32.h"
#include "base/item_array.h"
#include "cache/document.h"
#include "format/formatting.h"
#include "format/time_conversion.h"
#include "resource.h"
#include "toolkit/frame_services_win32.h"

namespace {

constexpr int kTextCapacity = 260;
// Posted by the page to itself: the sheet has its final size only after
// the page is made.
constexpr UINT kPlaceSheetMessage = WM_APP + 1;

// The sheet is modal: there is at most one.
struct PropertiesSheet {
  ItemArray* documents = nullptr;
  int32_t index = 0;
};

PropertiesSheet sheet;

// Needs a list with at least one document and an index inside it; showProperties and
// stepProperties see to both.
Document* currentDocument() { return static_cast<Document*>(sheet.documents->at(sheet.index)); }

void setIcon(HWND page, HICON icon) {
  // STM_SETICON returns the icon it replaces. That one is destroyed here because ImageList_GetIcon
  // creates a new icon on each call; otherwise every step would leave one behind. A null icon just
  // empties the control.
  HICON previous = reinterpret_cast<HICON>(
      SendDlgItemMessageA(page, IDC_PROPERTIES_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
  if (previous) DestroyIcon(previous);
}

void setSizeText(HWND page, int control, int32_t size) {
  char text[kTextCapacity];
  formatSize(size, false, text, sizeof text);
  SetDlgItemTextA(page, control, text);
}

void setDateText(HWND page, int control, uint32_t time) {
  char text[kTextCapacity];
  formatDate(time, false, text, sizeof text);
  SetDlgItemTextA(page, control, text);
}

void fillPropertiesPage(HWND page) {
  const Document& document = *currentDocument();
  setIcon(page, ImageList_GetIcon(frameServices().largeSystemImages(), document.icon(), ILD_TRANSPARENT));
  char title[kTextCapacity];
  document.copyTitle(title, sizeof title);
  SetDlgItemTextA(page, IDC_PROPERTIES_TITLE, title);
  SetDlgItemTextA(page, IDC_PROPERTIES_URL, document.name());
  SetDlgItemTextA(page, IDC_PROPERTIES_TYPE, document.typeName());
  SetDlgItemTextA(page, IDC_PROPERTIES_FILE, document.localFileName());
  setSizeText(page, IDC_PROPERTIES_SIZE, document.size());
  setDateText(page, IDC_PROPERTIES_MODIFIED, document.lastModified());
  setDateText(page, IDC_PROPERTIES_ACCESSED, document.lastAccessed());
  setDateText(page, IDC_PROPERTIES_EXPIRES, document.expires());
}

// A multi-line edit asks its dialog for every key, and hands Tab, Enter and
// Escape to its parent, here the page: the keys never reach the sheet, whose
// OK and Cancel stay out of reach. The title and the URL are only read, so
// they keep the arrows for their caret and leave the dialog keys to the
// sheet.
WNDPROC editProcedure = nullptr;

LRESULT CALLBACK readOnlyFieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallWindowProcA(editProcedure, field, message, wParam, lParam);
  if (message == WM_GETDLGCODE) result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return result;
}

void leaveDialogKeysToTheSheet(HWND page) {
  const int fields[] = {IDC_PROPERTIES_TITLE, IDC_PROPERTIES_URL};
  for (int control : fields) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(GetDlgItem(page, control), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(readOnlyFieldProcedure)));
    if (previous && previous != readOnlyFieldProcedure) editProcedure = previous;
  }
}

// A step button about to be disabled first hands the keyboard focus on to
// the other one (enabled before it), else to the next control, so that
// the focus never rests on a disabled button.
void enableStepButton(HWND page, int control, int other, bool enabled) {
  HWND button = GetDlgItem(page, control);
  if (!enabled && GetFocus() == button) {
    HWND next = GetDlgItem(page, other);
    if (!IsWindowEnabled(next)) next = GetNextDlgTabItem(page, button, FALSE);
    SendMessageA(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
  }
  EnableWindow(button, enabled);
}

void updateStepButtons(HWND page) {
  int32_t last = sheet.documents->count() - 1;
  if (last == 0) {
    ShowWindow(GetDlgItem(page, IDC_PROPERTIES_PREVIOUS), SW_HIDE);
    ShowWindow(GetDlgItem(page, IDC_PROPERTIES_NEXT), SW_HIDE);
    return;
  }
  bool previous = sheet.index > 0;
  bool next = sheet.index < last;
  // The one that becomes enabled first, so that it can take the focus.
  if (previous) enableStepButton(page, IDC_PROPERTIES_PREVIOUS, IDC_PROPERTIES_NEXT, true);
  enableStepButton(page, IDC_PROPERTIES_NEXT, IDC_PROPERTIES_PREVIOUS, next);
  if (!previous) enableStepButton(page, IDC_PROPERTIES_PREVIOUS, IDC_PROPERTIES_NEXT, false);
}

void setSheetTitle(HWND page) {
  char title[kTextCapacity];
  currentDocument()->copyTitle(title, sizeof title);
  // The title belongs to the sheet, which is the page's parent. PSH_PROPTITLE is passed again so
  // that the title keeps the form it had when the sheet opened.
  SendMessageA(GetParent(page), PSM_SETTITLEA, PSH_PROPTITLE, reinterpret_cast<LPARAM>(title));
}

bool stepProperties(HWND page, int control) {
  int32_t step;
  if (control == IDC_PROPERTIES_PREVIOUS) {
    step = -1;
  } else if (control == IDC_PROPERTIES_NEXT) {
    step = 1;
  } else {
    return false;
  }
  int32_t index = sheet.index + step;
  // Tested before the index is stored: a step back from 0 gives -1 and changes nothing. The false
  // result also tells the page procedure not to fill the fields again.
  if (index < 0 || index >= sheet.documents->count()) return false;
  sheet.index = index;
  updateStepButtons(page);
  setSheetTitle(page);
  return true;
}

INT_PTR CALLBACK propertiesPageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (answerDialogHelp(page, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      installDialogHelp(page, IDR_HELP_MAP_PROPERTIES);
      leaveDialogKeysToTheSheet(page);
      fillPropertiesPage(page);
      updateStepButtons(page);
      PostMessageA(page, kPlaceSheetMessage, 0, 0);
      return TRUE;
    case kPlaceSheetMessage:
      placeInsideWorkArea(GetParent(page));
      return TRUE;
    case WM_COMMAND:
      if (stepProperties(page, LOWORD(wParam))) fillPropertiesPage(page);
      return TRUE;
    case WM_DESTROY:
      setIcon(page, nullptr);
      releaseDialogHelp(page);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void showProperties(HWND owner, ItemArray* documents) {
  readTimeZone();
  if (documents->count() > 0) {
    // Set before the caption is made, since currentDocument already reads it there.
    sheet = PropertiesSheet{documents, 0};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    PROPSHEETPAGEA page = {};
    page.dwSize = sizeof page;
    page.hInstance = instance;
    page.pszTemplate = MAKEINTRESOURCEA(IDD_PROPERTIES);
    page.pfnDlgProc = propertiesPageProcedure;
    char caption[kTextCapacity];
    currentDocument()->copyTitle(caption, sizeof caption);
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE makes ppsp point to page structures instead of page handles, and
    // PSH_NOAPPLYNOW leaves out the Apply button, as nothing can be edited.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_PROPTITLE | PSH_NOAPPLYNOW;
    header.hwndParent = owner;
    header.hInstance = instance;
    header.pszCaption = caption;
    header.nPages = 1;
    header.nStartPage = 0;
    header.ppsp = &page;
    // Returns only when the sheet is closed, so the page, the header and the caption can live on
    // this stack frame.
    modalCalls().propertySheet(&header);
    // Cleared so that the shared state does not keep a pointer to the list deleted below.
    sheet = PropertiesSheet{};
  }
  delete documents;
}
