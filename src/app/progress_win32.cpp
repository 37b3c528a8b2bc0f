#include "app/progress_win32.h"

#include "app/main_window_win32.h"

namespace {

constexpr int kSizesPart = 1;
constexpr int kBarInset = 2;
// The bar is redrawn at most about 30 times a second: a work posts a step
// per domain or candidate, thousands a second, and under Wine each redraw
// of the bar cost about 5 ms of the window's time.
constexpr DWORD kStepPeriod = 33;
constexpr UINT_PTR kStepTimer = 1;

struct PendingSteps {
  int32_t count = 0;
  DWORD shown = 0;  // when the bar last moved
  bool timerSet = false;
  int32_t position = 0;
  int32_t high = 0;  // the range's end; it begins at 0
};
PendingSteps pending;

// The steps not shown yet, as PBM_STEPIT would have taken them one by one:
// past the range's end the bar starts over from its beginning.
void showPendingSteps(HWND progressBar) {
  if (pending.count > 0) {
    for (int32_t i = 0; i < pending.count; ++i) {
      if (++pending.position > pending.high) pending.position = 0;
    }
    SendMessageA(progressBar, PBM_SETPOS, static_cast<WPARAM>(pending.position), 0);
  }
  pending.count = 0;
  pending.shown = GetTickCount();
}

void CALLBACK onStepTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  pending.timerSet = false;
  showPendingSteps(window);
}

void stopStepTimer(HWND progressBar) {
  if (pending.timerSet) KillTimer(progressBar, kStepTimer);
  pending.timerSet = false;
  pending.count = 0;
}

}  // namespace

void placeProgressBar(const MainWindow& frame) {
  RECT part;
  if (!SendMessageA(frame.statusBar, SB_GETRECT, kSizesPart, reinterpret_cast<LPARAM>(&part))) return;
  InflateRect(&part, -kBarInset, -kBarInset);
  if (part.right < part.left) part.right = part.left;
  MoveWindow(frame.progressBar, part.left, part.top, part.right - part.left, part.bottom - part.top, TRUE);
}

void showProgressIfActive(const MainWindow& frame, bool shown) {
  if (frame.progressActive) ShowWindow(frame.progressBar, shown ? SW_SHOW : SW_HIDE);
}

void beginProgress(MainWindow& frame, int32_t steps) {
  frame.progressActive = true;
  SendMessageA(frame.progressBar, PBM_SETPOS, 0, 0);
  SendMessageA(frame.progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, static_cast<uint32_t>(steps) & 0xFFFF));
  SendMessageA(frame.progressBar, PBM_SETSTEP, 1, 0);
  stopStepTimer(frame.progressBar);
  pending.position = 0;
  pending.high = static_cast<int32_t>(static_cast<uint32_t>(steps) & 0xFFFF);
  pending.shown = GetTickCount() - kStepPeriod;
  placeProgressBar(frame);
  if (!frame.menuHelpShowing) ShowWindow(frame.progressBar, SW_SHOW);
}

void stepProgress(const MainWindow& frame) {
  ++pending.count;
  if (GetTickCount() - pending.shown >= kStepPeriod) {
    showPendingSteps(frame.progressBar);
    return;
  }
  // The rest is shown when the period is over, should no step come then.
  if (!pending.timerSet) pending.timerSet = SetTimer(frame.progressBar, kStepTimer, kStepPeriod, onStepTimer) != 0;
  if (!pending.timerSet) showPendingSteps(frame.progressBar);
}

void endProgress(MainWindow& frame) {
  stopStepTimer(frame.progressBar);
  frame.progressActive = false;
  ShowWindow(frame.progressBar, SW_HIDE);
}

void setStatusTexts(const MainWindow& frame, const char* counts, const char* sizes) {
  SendMessageA(frame.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(counts ? counts : ""));
  if (frame.progressActive) return;
  SendMessageA(frame.statusBar, SB_SETTEXTA, kSizesPart, reinterpret_cast<LPARAM>(sizes ? sizes : ""));
}
