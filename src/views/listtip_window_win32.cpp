#include "views/listtip_window_win32.h"

#include <new>

#include "views/drawn_text_win32.h"
#include "views/listtip_geometry.h"
#include "views/listtip_state.h"
#include "views/listtip_win32.h"

namespace {

constexpr UINT_PTR kTipTimerId = 1;

// What the tip window keeps in its extra memory.
struct ListTipRecord {
  HWND window;
  HWND control;
  TipState tip;
};

// Null until WM_CREATE has stored a record, since extra memory starts as zeros, and null again
// after WM_NCDESTROY. Windows sends messages outside that span, so callers test the result.
ListTipRecord* recordOf(HWND window) { return reinterpret_cast<ListTipRecord*>(GetWindowLongPtrA(window, 0)); }

// The optional screen position comes from the same reading as the client position, so a tick
// judges both at one moment.
TipPoint cursorInControl(HWND control, POINT* screen = nullptr) {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  if (screen) *screen = cursor;
  ScreenToClient(control, &cursor);
  return TipPoint{cursor.x, cursor.y};
}

// The control's font in a device context; the context's own font when the
// control has none. Undone by the destructor.
class ControlFontSelection {
 public:
  ControlFontSelection(HDC dc, HWND control) : dc_(dc) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    previous_ = font ? SelectObject(dc, font) : nullptr;
  }
  // Must run before the context is released or its painting ends, because the font belongs to the
  // control; hence the inner scopes around each use.
  ~ControlFontSelection() {
    if (previous_) SelectObject(dc_, previous_);
  }
  ControlFontSelection(const ControlFontSelection&) = delete;
  ControlFontSelection& operator=(const ControlFontSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

int textLength(const TipItem& item) { return lstrlenA(item.text); }

// Where the tip goes in the z-order: right above its owner, so that the
// owner is the next window below it (another tip of the same window may
// lie between them otherwise).
HWND placeAboveOwner(HWND tip) {
  HWND owner = GetWindow(tip, GW_OWNER);
  HWND above = owner ? GetWindow(owner, GW_HWNDPREV) : nullptr;
  if (!above) return HWND_TOP;
  // Already there: SetWindowPos would put it below itself.
  if (above == tip) return GetWindow(tip, GW_HWNDPREV) ? GetWindow(tip, GW_HWNDPREV) : HWND_TOP;
  return above;
}

void showTip(ListTipRecord* record) {
  const TipItem& item = record->tip.item;
  SIZE size = {0, 0};
  HDC dc = GetDC(record->control);
  if (dc) {
    ControlFontSelection font(dc, record->control);
    DrawnText drawn(dc, item.text, textLength(item));
    size.cx = drawn.width();
    size.cy = drawn.height();
  }
  if (dc) ReleaseDC(record->control, dc);
  POINT origin = {0, 0};
  ClientToScreen(record->control, &origin);
  TipPlacement at =
      placeTip(item.textRect, size.cx, size.cy, TipPoint{origin.x, origin.y}, GetSystemMetrics(SM_CXSCREEN));
  SetWindowPos(record->window, placeAboveOwner(record->window), at.x, at.y, at.width, at.height, SWP_NOACTIVATE);
  ShowWindow(record->window, SW_SHOWNOACTIVATE);
  InvalidateRect(record->window, nullptr, FALSE);
  UpdateWindow(record->window);
}

// One event can return several actions. Stopping comes before starting, so a set holding both
// leaves a running timer.
void apply(ListTipRecord* record, const TipEvent& event) {
  uint32_t actions = advanceTip(record->tip, event);
  if (actions & kTipHideWindow) ShowWindow(record->window, SW_HIDE);
  if (actions & kTipStopTimer) KillTimer(record->window, kTipTimerId);
  if (actions & kTipStartTimer) {
    // A double-click time of 500 ms gives a 100 ms period, so the five delay ticks take 500 ms.
    // The fixed id makes a second start replace the running timer.
    if (!SetTimer(record->window, kTipTimerId, tipTimerPeriod(GetDoubleClickTime()), nullptr)) {
      advanceTip(record->tip, timerFailedTipEvent());
    }
  }
  if (actions & kTipShowWindow) showTip(record);
}

// The facts a tick needs: the cursor is on the control's client area, not
// hidden by another window, and the control belongs to the active window.
bool cursorOnActiveControl(HWND control, POINT screen) {
  // An enabled tip answers hit tests with HTTRANSPARENT, so one lying over the control does not
  // count as the window found here.
  if (WindowFromPoint(screen) != control) return false;
  // Knows only windows of the calling thread, so it is null while another program is active.
  HWND active = GetActiveWindow();
  if (!active || !IsChild(active, control)) return false;
  // The hit test takes screen coordinates and tells the client area from borders and scroll bars.
  return SendMessageA(control, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTCLIENT;
}

void tick(ListTipRecord* record) {
  POINT screen;
  TipPoint cursor = cursorInControl(record->control, &screen);
  apply(record, tickTipEvent(cursorOnActiveControl(record->control, screen), cursor));
}

void setItem(ListTipRecord* record, const TipItem* item) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(record->control, &client);
  TipRect clientRect = {client.left, client.top, client.right, client.bottom};
  apply(record, setTipItemEvent(item, clientRect, cursorInControl(record->control)));
}

// The words of the position are signed: with the mouse captured left of the control, 0xFFFF has to
// read as -1, not 65535.
void relay(ListTipRecord* record, const TipRelay* relayed) {
  if (!relayed) return;
  // Client coordinates for the client-area messages, the only ones whose
  // position the machine reads.
  TipPoint at = {static_cast<short>(LOWORD(relayed->lParam)), static_cast<short>(HIWORD(relayed->lParam))};
  apply(record,
        relayTipEvent(relayed->message, static_cast<uint32_t>(relayed->wParam), at, cursorInControl(record->control)));
}

void paintTip(ListTipRecord* record) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(record->window, &paint);
  if (!dc) return;
  RECT client;
  GetClientRect(record->window, &client);
  // Covers the whole client area, because WM_ERASEBKGND is answered without erasing anything.
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  DrawEdge(dc, &client, BDR_RAISEDOUTER, BF_RECT);
  {
    ControlFontSelection font(dc, record->control);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const TipItem& item = record->tip.item;
    DrawnText(dc, item.text, textLength(item)).draw(dc, 2, 2, ETO_CLIPPED, &client);
  }
  EndPaint(record->window, &paint);
}

// On false WM_CREATE answers -1 and the creation gives null. WM_NCDESTROY then finds no record,
// and deleting null does nothing.
bool createRecord(HWND window, const CREATESTRUCTA* create) {
  HWND control = static_cast<HWND>(create->lpCreateParams);
  if (!IsWindow(control)) return false;
  ListTipRecord* record = new (std::nothrow) ListTipRecord();
  if (!record) return false;
  record->window = window;
  record->control = control;
  record->tip = initialTipState();
  SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(record));
  return true;
}

void destroyRecord(HWND window) {
  delete recordOf(window);
  SetWindowLongPtrA(window, 0, 0);
}

LRESULT CALLBACK listTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ListTipRecord* record = recordOf(window);
  switch (message) {
    case WM_CREATE:
      return createRecord(window, reinterpret_cast<const CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_NCDESTROY:
      destroyRecord(window);
      return DefWindowProcA(window, message, wParam, lParam);
    case TIP_ENABLE:
      if (record) apply(record, enableTipEvent(wParam != 0));
      return 0;
    default:
      break;
  }
  // Enabling is handled above this test, otherwise a disabled tip could not be switched on again.
  if (!record || !tipHandlesEvents(record->tip)) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      paintTip(record);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_NCHITTEST:
      // The mouse works on the control under the tip.
      return HTTRANSPARENT;
    case WM_CANCELMODE:
      apply(record, cancelModeTipEvent(cursorInControl(record->control)));
      return 0;
    case WM_TIMER:
      if (wParam != kTipTimerId) break;
      tick(record);
      return 0;
    case TIP_SETITEM:
      setItem(record, reinterpret_cast<const TipItem*>(lParam));
      return 0;
    case TIP_RELAY:
      relay(record, reinterpret_cast<const TipRelay*>(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool registerListTipClass() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA existing;
  // Registering an existing class name fails, so a repeated call has to succeed here.
  if (GetClassInfoA(instance, kListTipClass, &existing)) return true;
  WNDCLASSA tipClass = {};
  // The system saves the pixels under the tip, which spares the control a repaint when it hides.
  tipClass.style = CS_SAVEBITS;
  tipClass.lpfnWndProc = listTipProc;
  tipClass.cbWndExtra = sizeof(ListTipRecord*);
  tipClass.hInstance = instance;
  tipClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  tipClass.lpszClassName = kListTipClass;
  return RegisterClassA(&tipClass) != 0;
}

// The top-level window the control lies in.
HWND topLevelOf(HWND control) {
  HWND window = control;
  while ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) window = GetParent(window);
  return window;
}

HWND createListTipWindow(HWND control) {
  // Owned by the control's window, so that a click the tip lets through
  // (HTTRANSPARENT) goes on to the owner right below it and to the control
  // there: Wine passes a transparent top-level window's mouse messages on
  // only to its owner.
  return CreateWindowExA(WS_EX_TOOLWINDOW, kListTipClass, nullptr, WS_POPUP | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                         topLevelOf(control), nullptr, GetModuleHandleA(nullptr), control);
}

const TipState* listTipStateOf(HWND tipWindow) {
  // Another process's window gives no window procedure of ours.
  if (GetWindowLongPtrA(tipWindow, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(listTipProc)) return nullptr;
  // Read only after the procedure matched, as another class may keep anything in its extra memory.
  // The result points into the live record and ends with the window.
  ListTipRecord* record = recordOf(tipWindow);
  return record ? &record->tip : nullptr;
}
