#include "app/splitter_win32.h"

#include <windowsx.h>

#include <algorithm>

#include "app/main_window_win32.h"
#include "app/settings.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"

namespace {

// The splitter stops this far from either edge of the work area.
constexpr int kEdgeMargin = 32;
constexpr int kCancelled = -1;
// The mouse messages that the drag loop keeps from the windows.
constexpr UINT kFirstMouseMessage = 0x200;
constexpr UINT kLastMouseMessage = 0x209;

// The drag line: an inverting pattern blit through a halftone brush, drawn
// across the panes while the main window does not clip its children.
class DragLine {
 public:
  DragLine(HWND window, const RECT& limits) : window_(window), top_(limits.top), height_(limits.bottom - limits.top) {
    width_ = GetSystemMetrics(SM_CXFRAME);
    half_ = width_ / 2;
    style_ = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, style_ & ~WS_CLIPCHILDREN);
    dc_ = GetDC(window);
    brush_ = makeHalftoneBrush(RGB(255, 255, 255), RGB(0, 0, 0));
    previousBrush_ = (dc_ && brush_) ? SelectObject(dc_, brush_) : nullptr;
  }
  ~DragLine() {
    if (previousBrush_) SelectObject(dc_, previousBrush_);
    if (brush_) DeleteObject(brush_);
    if (dc_) ReleaseDC(window_, dc_);
    SetWindowLongA(window_, GWL_STYLE, style_);
  }
  DragLine(const DragLine&) = delete;
  DragLine& operator=(const DragLine&) = delete;

  void invertAt(int x) { invert(x - half_, width_); }
  // One blit erases the bar at `from` and draws it at `to`: the columns
  // where the two bars overlap (or the gap between them) are clipped out.
  void move(int from, int to) {
    int lo = std::min(from, to) - half_;
    int hi = std::max(from, to) - half_;
    if (dc_) ExcludeClipRect(dc_, std::min(hi, lo + width_), top_, std::max(hi, lo + width_), top_ + height_);
    invert(lo, hi - lo + width_);
    if (dc_) SelectClipRgn(dc_, nullptr);
  }

 private:
  void invert(int left, int width) {
    if (dc_) PatBlt(dc_, left, top_, width, height_, PATINVERT);
  }

  HWND window_;
  int top_;
  int height_;
  int width_ = 0;
  int half_ = 0;
  LONG style_ = 0;
  HDC dc_ = nullptr;
  HBRUSH brush_ = nullptr;
  HGDIOBJ previousBrush_ = nullptr;
};

RECT dragLimits(const RECT& workArea) {
  RECT limits = workArea;
  limits.left += kEdgeMargin;
  limits.right -= kEdgeMargin;
  if (limits.right < limits.left) limits.right = limits.left;
  return limits;
}

bool isMouseMessage(UINT message) { return message >= kFirstMouseMessage && message <= kLastMouseMessage; }

int clientXOf(HWND window, const MSG& message) {
  POINT at = {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  if (message.hwnd != window) MapWindowPoints(message.hwnd, window, &at, 1);
  return at.x;
}

}  // namespace

bool setSplitterCursor(const MainWindow& frame, HWND target, int hitTest) {
  if (target != frame.window || hitTest != HTCLIENT) return false;
  POINT cursor;
  if (!GetCursorPos(&cursor)) return false;
  ScreenToClient(frame.window, &cursor);
  if (!PtInRect(&frame.splitter, cursor)) return false;
  SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_SPLITTER)));
  return true;
}

int dragSplitter(const MainWindow& frame, int x) {
  HWND window = frame.window;
  RECT limits = dragLimits(frame.workArea);
  DragLine line(window, limits);
  line.invertAt(x);
  SetCapture(window);
  int result = kCancelled;
  MSG message;
  for (;;) {
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The quit message belongs to the program's own loop, which would
      // otherwise never end.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (GetCapture() != window) break;
    if (message.message == WM_LBUTTONUP) {
      result = x;
      break;
    }
    if (message.message == WM_RBUTTONDOWN) break;
    if (message.message == WM_MOUSEMOVE) {
      int next = std::clamp(clientXOf(window, message), static_cast<int>(limits.left), static_cast<int>(limits.right));
      line.move(x, next);
      x = next;
      continue;
    }
    if (isMouseMessage(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (GetCapture() == window) ReleaseCapture();
  line.invertAt(x);
  return result;
}

void handleSplitterPress(const MainWindow& frame, int x, int y) {
  POINT press = {x, y};
  if (!PtInRect(&frame.splitter, press) || IsIconic(frame.window)) return;
  int released = dragSplitter(frame, x);
  Settings& settings = programSettings();
  if (released < 0 || released == settings.treeWidth) return;
  settings.treeWidth = released;
  SendMessageA(frame.window, WM_SIZE, 0, 0);
  // The list keeps the pixels the move copied, drawn before the drag line
  // was taken away, and repaints only what it uncovers: all is drawn anew.
  RedrawWindow(frame.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
