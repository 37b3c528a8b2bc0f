/*
 * Drives the progress bar laid over the status bar and writes the status texts. Two shared flags
 * decide who uses the space: progressActive, set and cleared here, and menuHelpShowing, which menu
 * help sets while its text covers the parts.
 */
#include "app/progress_win32.h"

#include "app/main_window_win32.h"

namespace {

constexpr int kSizesPart = 1;
constexpr int kBarInset = 2;

}  // namespace

void placeProgressBar() {
  MainWindow& frame = mainWindow();
  RECT part;
  if (!SendMessageA(frame.statusBar, SB_GETRECT, kSizesPart, reinterpret_cast<LPARAM>(&part))) return;
  InflateRect(&part, -kBarInset, -kBarInset);
  // A part from 10 to 13 shrinks to left 12 and right 11; moving right to 12 gives width 0 instead
  // of -1.
  if (part.right < part.left) part.right = part.left;
  MoveWindow(frame.progressBar, part.left, part.top, part.right - part.left, part.bottom - part.top, TRUE);
}

void showProgressIfActive(bool shown) {
  MainWindow& frame = mainWindow();
  if (frame.progressActive) ShowWindow(frame.progressBar, shown ? SW_SHOW : SW_HIDE);
}

void beginProgress(int32_t steps) {
  MainWindow& frame = mainWindow();
  frame.progressActive = true;
  SendMessageA(frame.progressBar, PBM_SETPOS, 0, 0);
  SendMessageA(frame.progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, static_cast<uint32_t>(steps) & 0xFFFF));
  SendMessageA(frame.progressBar, PBM_SETSTEP, 1, 0);
  placeProgressBar();
  // During menu help the bar stays hidden; endMenuHelp shows it later because progressActive is
  // already set.
  if (!frame.menuHelpShowing) ShowWindow(frame.progressBar, SW_SHOW);
}

void stepProgress() { SendMessageA(mainWindow().progressBar, PBM_STEPIT, 0, 0); }

void endProgress() {
  MainWindow& frame = mainWindow();
  // Cleared so that a later endMenuHelp does not bring the bar back.
  frame.progressActive = false;
  ShowWindow(frame.progressBar, SW_HIDE);
}

void setStatusTexts(const char* counts, const char* sizes) {
  MainWindow& frame = mainWindow();
  SendMessageA(frame.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(counts ? counts : ""));
  if (frame.progressActive) return;
  SendMessageA(frame.statusBar, SB_SETTEXTA, kSizesPart, reinterpret_cast<LPARAM>(sizes ? sizes : ""));
}
