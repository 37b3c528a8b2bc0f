// Times a Find over the whole tree from outside, as a user would see it:
// starts ZEVO.EXE with a cache folder on its command line, opens the Find
// dialog either as soon as the background pass shows its progress bar
// ("during") or once the bar is hidden again ("after"), sets the dialog's
// text and boxes, presses Find Next, and waits for the message that ends the
// walk. A thread asks the main window every few milliseconds meanwhile; the
// longest time the window left a question unanswered inside the walk is
// printed, beside the walk's length and whether the pass still ran.
//   bench_find_win32 ZEVO.EXE CACHE_DIR during|after TEXT
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "resource.h"
#include "window_watch.h"

namespace {

using namespace window_watch;

HWND titledDialog(DWORD process, HWND owner, const char* title) {
  HWND dialog = topWindow(process, owner);
  if (!dialog) return nullptr;
  char text[64] = "";
  GetWindowTextA(dialog, text, sizeof text);
  return lstrcmpA(text, title) == 0 ? dialog : nullptr;
}

bool waitFor(HANDLE process, double until, bool (*ready)(void*), void* user) {
  while (nowMs() < until) {
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return false;
    if (ready(user)) return true;
    Sleep(2);
  }
  return false;
}

struct Watch {
  DWORD process;
  HWND main;
  HWND bar;
  HWND dialog;
  const char* title;
};

bool mainWithBar(void* user) {
  Watch* watch = static_cast<Watch*>(user);
  if (!watch->main) watch->main = topWindow(watch->process, nullptr);
  if (watch->main && !watch->bar) watch->bar = progressBarOf(watch->main);
  return watch->bar && IsWindowVisible(watch->bar);
}

bool barHidden(void* user) { return !IsWindowVisible(static_cast<Watch*>(user)->bar); }

bool dialogShown(void* user) {
  Watch* watch = static_cast<Watch*>(user);
  watch->dialog = titledDialog(watch->process, watch->main, watch->title);
  return watch->dialog != nullptr;
}

// Any dialog of the main window but the Find dialog: the message that ends
// the walk.
bool messageShown(void* user) {
  Watch* watch = static_cast<Watch*>(user);
  watch->dialog = topWindow(watch->process, watch->main, "Find");
  return watch->dialog != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (strcmp(argv[3], "during") != 0 && strcmp(argv[3], "after") != 0)) {
    fprintf(stderr, "usage: bench_find_win32 ZEVO.EXE CACHE_DIR during|after TEXT\n");
    return 2;
  }
  const bool afterPass = strcmp(argv[3], "after") == 0;
  PROCESS_INFORMATION process;
  double start = nowMs();
  if (!startOnCache(argv[1], argv[2], &process)) {
    fprintf(stderr, "bench_find: cannot start %s\n", argv[1]);
    return 1;
  }
  static Pinger pinger;
  Watch watch = {process.dwProcessId, nullptr, nullptr, nullptr, "Find"};
  const char* failure = nullptr;
  double pressed = 0, ended = 0, passEnd = 0;
  bool passRanAtPress = false, passRanAtEnd = false;
  if (!waitFor(process.hProcess, start + 600000, mainWithBar, &watch)) failure = "the progress bar was not seen";
  if (!failure) {
    startPinging(&pinger, watch.main, 5);
    if (afterPass && !waitFor(process.hProcess, start + 600000, barHidden, &watch)) failure = "the pass did not end";
  }
  if (!failure) {
    PostMessageA(watch.main, WM_COMMAND, IDM_FIND, 0);
    if (!waitFor(process.hProcess, nowMs() + 600000, dialogShown, &watch)) failure = "no Find dialog";
  }
  if (!failure) {
    HWND dialog = watch.dialog;
    SetDlgItemTextA(dialog, IDC_FIND_TEXT, argv[4]);
    const int boxes[] = {IDC_FIND_IN_DOMAINS, IDC_FIND_IN_URLS, IDC_FIND_IN_TITLES};
    for (int box : boxes) {
      SendDlgItemMessageA(dialog, box, BM_SETCHECK, BST_CHECKED, 0);
    }
    passRanAtPress = IsWindowVisible(watch.bar) != FALSE;
    pressed = nowMs();
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // The Find dialog goes first; then the walk runs to its message.
    while (IsWindow(dialog) && WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) Sleep(1);
    if (!waitFor(process.hProcess, nowMs() + 600000, messageShown, &watch)) failure = "the walk did not end";
    ended = nowMs();
    passRanAtEnd = IsWindowVisible(watch.bar) != FALSE;
  }
  if (!failure) PostMessageA(watch.dialog, WM_COMMAND, IDOK, 0);
  if (!failure && passRanAtEnd) {
    waitFor(process.hProcess, nowMs() + 600000, barHidden, &watch);
    passEnd = nowMs();
  }
  stopPinging(&pinger);
  closeProgram(&process, watch.main);
  if (failure) {
    fprintf(stderr, "bench_find: %s\n", failure);
    return 1;
  }
  printf("find %.0f ms (pressed at %.0f ms, pass %s at the press, %s at the end), longest unanswered %.0f ms\n",
         ended - pressed, pressed - start, passRanAtPress ? "running" : "ended", passRanAtEnd ? "running" : "ended",
         longestUnanswered(pinger, pressed, ended));
  if (passEnd) printf("  the pass ended %.0f ms after the walk\n", passEnd - ended);
  return 0;
}
