/*
 * Creates the main window with its panes and bars and hands its messages to the functions that
 * answer them. registerMainWindowClass must have succeeded before createMainWindow, which resets
 * the single MainWindow record and passes it along as creation data. frameOf ties the record to
 * the window, and mainWindowProcedure gets it back for later messages. handleMessage then either
 * answers or leaves the message to DefWindowProcA, which receives everything once the record's
 * destroying flag is set.
 */
#include "app/main_window_win32.h"

#include <windowsx.h>

#include "actions/autodial_win32.h"
#include "actions/send_to_menu_win32.h"
#include "actions/transfer_win32.h"
#include "app/commands_win32.h"
#include "app/frame_services_of_main_window_win32.h"
#include "app/image_lists_win32.h"
#include "app/layout_win32.h"
#include "app/menu_help_win32.h"
#include "app/menu_states_win32.h"
#include "app/menus_win32.h"
#include "app/pane_menus_win32.h"
#include "app/progress_win32.h"
#include "app/splitter_win32.h"
#include "app/startup_win32.h"
#include "app/toolbar_win32.h"
#include "app/work_messages_win32.h"
#include "format/time_conversion.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"
#include "toolkit/frame_services_win32.h"
#include "views/document_list_win32.h"
#include "views/domain_tree_win32.h"

namespace {

// The frame's record: one per process, made anew with each window and
// handed to the window through its creation data.
MainWindow theMainWindow;

// The bar is made without WS_VISIBLE; layoutMainWindow shows or hides it by the settings.
HWND createStatusBar(HWND window) {
  HWND statusBar =
      CreateStatusWindowA(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBARS_SIZEGRIP, "", window, kStatusBarId);
  if (!statusBar) return nullptr;
  // The values are right edges: the first part ends at kStatusCountsPartWidth, and -1 stretches
  // the second to the end of the bar.
  int partEdges[2] = {kStatusCountsPartWidth, -1};
  if (!SendMessageA(statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(partEdges))) return nullptr;
  return statusBar;
}

// A child of the status bar, not of the frame, so the status bar must exist first. It starts
// hidden and without a size; layoutMainWindow has it placed through placeProgressBar.
HWND createProgressBar(HWND statusBar, HINSTANCE instance) {
  HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, statusBar, nullptr,
                             instance, nullptr);
  if (!bar) return nullptr;
  // The control gives itself a static edge, which inside the status part
  // would double the part's own border.
  LONG extendedStyle = GetWindowLongA(bar, GWL_EXSTYLE);
  SetWindowLongA(bar, GWL_EXSTYLE, extendedStyle & ~WS_EX_STATICEDGE);
  // Windows keeps the old border until SWP_FRAMECHANGED makes it work out the frame again; the
  // other flags leave place, size and order alone.
  SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return bar;
}

// SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter. For
// a child window the menu argument carries the control's id.
HWND createDescriptionBar(HWND window, HINSTANCE instance, int id, const char* text) {
  return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0,
                         0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

// Stops at the first part that fails and leaves the earlier ones in the record. The list comes
// after the status bar, the description bars and the tree: until frame.list is set,
// layoutMainWindow returns at once, so a WM_SIZE in between places nothing.
bool createChildWindows(MainWindow& frame, HINSTANCE instance) {
  if (!createImageLists(&frame.smallSystemImages, &frame.largeSystemImages, &frame.markImages, &frame.folderImages)) {
    return false;
  }
  frame.statusBar = createStatusBar(frame.window);
  if (!frame.statusBar) return false;
  frame.progressBar = createProgressBar(frame.statusBar, instance);
  if (!frame.progressBar) return false;
  char allFolders[64];
  LoadStringA(instance, IDS_ALL_FOLDERS, allFolders, sizeof allFolders);
  frame.leftBar = createDescriptionBar(frame.window, instance, kLeftDescriptionBarId, allFolders);
  frame.rightBar = createDescriptionBar(frame.window, instance, kRightDescriptionBarId, "");
  if (!frame.leftBar || !frame.rightBar) return false;
  // Set before the tree and the list are created, so the services are in place from the panes'
  // first moment.
  setFrameServices(mainWindowServices(frame));
  frame.tree = createDomainTree(frame.window);
  if (!frame.tree) return false;
  frame.list = createDocumentList(frame.window);
  if (!frame.list) return false;
  setDocumentDragStarter(dragSelectedDocuments);
  frame.toolbar = createMainToolbar(frame.window, instance);
  if (!frame.toolbar) return false;
  return setUpDocumentListHeader(frame.list);
}

void focusRememberedPane(const MainWindow& frame) {
  SetFocus(frame.treeHadFocus ? frame.tree : frame.list);
}

// Deactivation notes whether the tree has the focus, and the next activation gives it back. Focus
// anywhere else counts as the list's.
void handleActivate(MainWindow& frame, bool active) {
  if (active) {
    focusRememberedPane(frame);
    return;
  }
  frame.treeHadFocus = GetFocus() == frame.tree;
}

// The children hear of every change, but only new non-client metrics lead to a new layout. The
// font must be read before WM_SIZE is sent, since the height of the description bars follows from
// it: a line height of 14 gives bars of 14 + 7 = 21.
void handleSettingChange(MainWindow& frame, HWND window, WPARAM action, LPARAM section) {
  broadcastToChildren(window, WM_WININICHANGE, action, section);
  if (action != SPI_SETNONCLIENTMETRICS) return;
  readFontMetrics(frame);
  SendMessageA(window, WM_SIZE, 0, 0);
}

LRESULT handleNotify(MainWindow& frame, NMHDR* header) {
  // The panes' context menus are the frame's to open.
  LRESULT answer = 0;
  // Asked before the switch, so a click that opens a menu never reaches the pane's own handler.
  if (openClickedContextMenu(frame, *header, &answer)) return answer;
  switch (header->idFrom) {
    case kToolbarId:
      return handleToolbarNotify(frame, header);
    case kDomainTreeId:
      return handleDomainTreeNotify(header);
    case kDocumentListId:
      return handleDocumentListNotify(header);
    default:
      // A tooltip's request for text carries the id of its tool, here a button's command, so it is
      // not found under the control ids above.
      return answerToolbarTooltip(header);
  }
}

// The Send To popup lists the Send To folder as it is at each opening.
bool openPopup(HMENU popup) {
  // Other popups are left to the default procedure.
  if (!isSendToMenu(popup)) return false;
  buildSendToMenu(popup);
  return true;
}

// The owner-drawn entries of menus are the Send To targets.
bool measureMenuItem(MEASUREITEMSTRUCT* measure, LRESULT* result) {
  // WM_MEASUREITEM and WM_DRAWITEM also serve owner-drawn controls; those are not answered here.
  if (measure->CtlType != ODT_MENU) return false;
  measureSendToItem(measure);
  *result = TRUE;
  return true;
}

bool drawMenuItem(const DRAWITEMSTRUCT* draw, LRESULT* result) {
  if (draw->CtlType != ODT_MENU) return false;
  drawSendToItem(draw);
  *result = TRUE;
  return true;
}

// The context-menu key reaches a pane's parent as WM_CONTEXTMENU without a
// point; it opens the menu Shift+F10 opens. A click's comes with its point
// and is opened on the pane's NM_RCLICK.
bool openKeyboardContextMenu(const MainWindow& frame, HWND pane, LPARAM point) {
  // Only a parameter of -1 means the keyboard. A message from another window, or with a point such
  // as 200, 100, goes on to the default procedure.
  if (point != -1 || (pane != frame.tree && pane != frame.list)) return false;
  // dispatchCommand is not told which pane asked, so the focus is moved there first.
  if (GetFocus() != pane) SetFocus(pane);
  dispatchCommand(frame, IDM_CONTEXT_MENU, nullptr);
  return true;
}

// True when the message was handled and *result holds its answer; false
// sends it on to the default procedure.
bool handleMessage(MainWindow& frame, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_DESTROY:
      shutdownMainWindow(frame);
      // False although the work is done: the default procedure still gets its turn, as with the
      // other cases below that act and return false.
      return false;
    case WM_SIZE:
      layoutMainWindow(frame);
      return true;
    case WM_ACTIVATE:
      handleActivate(frame, LOWORD(wParam) != WA_INACTIVE);
      // The default procedure would give the focus to the frame itself and take it from the pane
      // just chosen, so the message ends here.
      return true;
    case WM_SETFOCUS:
      // The frame does not keep the keyboard focus: whatever gives it to the frame gives it to the
      // remembered pane.
      focusRememberedPane(frame);
      return false;
    case WM_QUERYENDSESSION:
      // The settings are saved at the question already, even if another program then stops the
      // shutdown. The default procedure answers TRUE, which lets the session end.
      saveProgramSettings(frame);
      return false;
    case WM_ENDSESSION:
      // The session may end before the message loop does: a dialling
      // setting switched off for an opening comes back now.
      if (wParam) endAutodialSuspension();
      return false;
    case WM_SYSCOLORCHANGE:
      // Windows sends this to top-level windows only, so the controls learn of new colours through
      // the frame.
      broadcastToChildren(window, message, wParam, lParam);
      return false;
    case WM_WININICHANGE:
      handleSettingChange(frame, window, wParam, lParam);
      return false;
    case WM_TIMECHANGE:
      readTimeZone();
      return false;
    case WM_SETCURSOR:
      *result = TRUE;
      // When this returns false, the TRUE in *result is dropped and the default procedure chooses
      // the cursor.
      return setSplitterCursor(frame, reinterpret_cast<HWND>(wParam), LOWORD(lParam));
    case WM_NOTIFY:
      *result = handleNotify(frame, reinterpret_cast<NMHDR*>(lParam));
      return true;
    case WM_COMMAND:
      // The low word is the command's id. The high word, which tells menu, accelerator and control
      // notification apart, is ignored.
      dispatchCommand(frame, LOWORD(wParam), nullptr);
      return true;
    case WM_CONTEXTMENU:
      return openKeyboardContextMenu(frame, reinterpret_cast<HWND>(wParam), lParam);
    case WM_INITMENU:
      // The tree's menu is prepared by whoever opens it, for the item it
      // opens on: prepared again here, it would follow the selection.
      if (reinterpret_cast<HMENU>(wParam) != contextMenus().tree) prepareMenu(frame, reinterpret_cast<HMENU>(wParam), nullptr);
      return true;
    case WM_INITMENUPOPUP:
      return openPopup(reinterpret_cast<HMENU>(wParam));
    case WM_MEASUREITEM:
      return measureMenuItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), result);
    case WM_DRAWITEM:
      return drawMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), result);
    case WM_MENUCHAR:
      *result = sendToMenuChar(reinterpret_cast<HMENU>(lParam), static_cast<char>(LOWORD(wParam)));
      // An answer of 0 means that the Send To menu has no use for the key, which then goes to the
      // default procedure.
      return *result != 0;
    case WM_MENUSELECT:
      handleMenuSelect(frame, reinterpret_cast<HMENU>(lParam), LOWORD(wParam), HIWORD(wParam));
      return true;
    case WM_LBUTTONDOWN:
      // These macros keep the sign: an x of -5 stays -5, where LOWORD would give 65531.
      handleSplitterPress(frame, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return true;
    case WM_WORK_BEGIN:
    case WM_WORK_RUNNING:
    case WM_WORK_STEP:
    case WM_WORK_END:
      handleWorkMessage(frame, message, static_cast<int>(wParam), lParam);
      return true;
    default:
      return false;
  }
}

// The record comes with WM_NCCREATE and stays with the window; what comes
// before it (WM_GETMINMAXINFO) the frame leaves to the default procedure.
MainWindow* frameOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* frame = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    return frame;
  }
  // Null until WM_NCCREATE has stored the record; the window procedure then skips handleMessage.
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  MainWindow* frame = frameOf(window, message, lParam);
  if (frame && !frame->destroying && handleMessage(*frame, window, message, wParam, lParam, &result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

const MainWindow& mainWindowForTests() { return theMainWindow; }

bool registerMainWindowClass(HINSTANCE instance) {
  WNDCLASSA existing;
  // A class already registered is accepted only when it leads to this procedure; a foreign one of
  // the same name makes the call fail.
  if (GetClassInfoA(instance, kMainWindowClass, &existing)) return existing.lpfnWndProc == mainWindowProcedure;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = mainWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_ZEVO));
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // A system colour stands for a brush as its number plus 1, so that colour 0 is not mistaken for
  // no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
  windowClass.lpszClassName = kMainWindowClass;
  return RegisterClassA(&windowClass) != 0;
}

HWND createMainWindow(HINSTANCE instance) {
  // This wipes the handles of an earlier window, so that window must be gone by now.
  theMainWindow = MainWindow{};
  // The first activation therefore puts the focus in the tree.
  theMainWindow.treeHadFocus = true;
  HWND window = CreateWindowExA(0, kMainWindowClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &theMainWindow);
  if (!window) return nullptr;
  // Set only after CreateWindowExA returns: during creation frame.window is still null, and
  // layoutMainWindow ignores the WM_SIZE messages sent then.
  theMainWindow.window = window;
  if (!prepareMainMenus(window)) return nullptr;
  if (!createChildWindows(theMainWindow, instance)) return nullptr;
  updateViewToggleStates(theMainWindow);
  // Needs the status bar, whose font it reads, and the description bars, which receive that font,
  // so it follows createChildWindows.
  readFontMetrics(theMainWindow);
  char title[64];
  LoadStringA(instance, IDS_PROGRAM_NAME, title, sizeof title);
  SetWindowTextA(window, title);
  // The window is returned still hidden, since its style lacks WS_VISIBLE; showing it is up to the
  // caller.
  return window;
}
