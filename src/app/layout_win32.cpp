#include "app/layout_win32.h"

#include "app/main_window_win32.h"
#include "app/progress_win32.h"
#include "app/settings.h"

namespace {

// Up to four windows move in one batch: two bars and two panes.
constexpr int kDeferredWindows = 4;
constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE;

bool hasOption(uint32_t flag) { return (programSettings().optionFlags & flag) != 0; }

void showWhen(HWND window, bool shown) { ShowWindow(window, shown ? SW_SHOW : SW_HIDE); }

// The y of a child's top or bottom edge in the main window's client
// coordinates.
int clientY(HWND window, HWND child, bool bottomEdge) {
  RECT bounds;
  GetWindowRect(child, &bounds);
  POINT edge = {bounds.left, bottomEdge ? bounds.bottom : bounds.top};
  ScreenToClient(window, &edge);
  return edge.y;
}

// The stored width, or one third of the work area when it is negative or
// not smaller than the screen (no stored Settings, another screen). Only a
// work area that has a width replaces the stored one: a minimized window
// has an empty client area, and a third of nothing kept would be a tree
// width of 0 for every later run.
int treeWidthFor(const RECT& workArea) {
  Settings& settings = programSettings();
  if (settings.treeWidth >= 0 && settings.treeWidth < GetSystemMetrics(SM_CXSCREEN)) return settings.treeWidth;
  int width = workArea.right - workArea.left;
  if (width <= 0) return 0;
  settings.treeWidth = width / 3;
  return settings.treeWidth;
}

bool deferMove(HDWP* batch, HWND window, int x, int y, int width, int height) {
  *batch = DeferWindowPos(*batch, window, nullptr, x, y, width, height, kMoveFlags);
  return *batch != nullptr;
}

// A batch that cannot be begun, or a move that fails, leaves the rest
// unplaced and the batch unended.
void placePanes(const MainWindow& frame, int treeWidth, int splitterWidth, int clientWidth) {
  int top = frame.workArea.top;
  int bottom = frame.workArea.bottom;
  int listLeft = treeWidth + splitterWidth;
  int listWidth = clientWidth - listLeft;
  HDWP batch = BeginDeferWindowPos(kDeferredWindows);
  if (!batch) return;
  if (hasOption(settings_flags::kShowDescriptionBar)) {
    int barHeight = frame.lineHeight + frame.lineHeight / 2;
    if (!deferMove(&batch, frame.leftBar, 0, top, treeWidth, barHeight)) return;
    if (!deferMove(&batch, frame.rightBar, listLeft, top, listWidth, barHeight)) return;
    top += barHeight + 1;
  }
  if (!deferMove(&batch, frame.tree, 0, top, treeWidth, bottom - top)) return;
  if (!deferMove(&batch, frame.list, listLeft, top, listWidth, bottom - top)) return;
  EndDeferWindowPos(batch);
}

}  // namespace

void layoutMainWindow(MainWindow& frame) {
  if (!frame.window || !frame.list) return;
  bool toolbarShown = hasOption(settings_flags::kShowToolbar);
  bool statusBarShown = hasOption(settings_flags::kShowStatusBar);
  bool descriptionBarsShown = hasOption(settings_flags::kShowDescriptionBar);
  showWhen(frame.toolbar, toolbarShown);
  showWhen(frame.statusBar, statusBarShown);
  showWhen(frame.leftBar, descriptionBarsShown);
  showWhen(frame.rightBar, descriptionBarsShown);
  // Both dock themselves to their edge. The status bar repaints only what
  // a new width uncovers, which would leave its size grip at the old edge.
  SendMessageA(frame.toolbar, WM_SIZE, 0, 0);
  SendMessageA(frame.statusBar, WM_SIZE, 0, 0);
  InvalidateRect(frame.statusBar, nullptr, TRUE);
  placeProgressBar(frame);

  RECT client;
  GetClientRect(frame.window, &client);
  frame.workArea = client;
  if (toolbarShown) frame.workArea.top = clientY(frame.window, frame.toolbar, true);
  if (statusBarShown) frame.workArea.bottom = clientY(frame.window, frame.statusBar, false);

  int treeWidth = treeWidthFor(frame.workArea);
  int splitterWidth = GetSystemMetrics(SM_CXFRAME);
  SetRect(&frame.splitter, treeWidth, frame.workArea.top, treeWidth + splitterWidth, frame.workArea.bottom);
  placePanes(frame, treeWidth, splitterWidth, client.right - client.left);
}

void readFontMetrics(MainWindow& frame) {
  frame.statusFont = reinterpret_cast<HFONT>(SendMessageA(frame.statusBar, WM_GETFONT, 0, 0));
  HDC screen = GetDC(nullptr);
  if (screen) {
    HGDIOBJ previous = frame.statusFont ? SelectObject(screen, frame.statusFont) : nullptr;
    TEXTMETRICA metrics;
    if (GetTextMetricsA(screen, &metrics)) {
      frame.lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
      frame.averageCharWidth = metrics.tmAveCharWidth;
    }
    if (previous) SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }
  if (!frame.statusFont) return;
  SendMessageA(frame.leftBar, WM_SETFONT, reinterpret_cast<WPARAM>(frame.statusFont), FALSE);
  SendMessageA(frame.rightBar, WM_SETFONT, reinterpret_cast<WPARAM>(frame.statusFont), FALSE);
}
