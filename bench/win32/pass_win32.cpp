// Times the program's start with a cache folder on its command line to the
// end of its background pass, the moment its progress bar is hidden again,
// from outside, as a user would see it: starts ZEVO.EXE, watches its main
// window's progress bar, closes the program and prints the milliseconds.
// The longest time the window took to answer a message meanwhile is
// printed too (a message sent every 20 ms, answered by its window
// procedure), over the whole run (with the load, which the window does
// before its pass begins) and from the moment the bar shows: a wait under
// way then counts from that moment.
//   bench_pass_win32 ZEVO.EXE CACHE_DIR
#include <windows.h>
#include <stdio.h>

#include "window_watch.h"

using namespace window_watch;

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: bench_pass_win32 ZEVO.EXE CACHE_DIR\n");
    return 2;
  }
  PROCESS_INFORMATION process;
  double start = nowMs();
  if (!startOnCache(argv[1], argv[2], &process)) {
    fprintf(stderr, "bench_pass: cannot start %s\n", argv[1]);
    return 1;
  }
  HWND window = nullptr;
  HWND bar = nullptr;
  double barSeen = 0;
  double end = 0;
  static Pinger pinger;
  // The pass ends at most ten minutes after the start.
  while (nowMs() - start < 600000) {
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    if (!window) window = topWindow(process.dwProcessId, nullptr);
    if (window && !bar) {
      bar = progressBarOf(window);
      if (bar) startPinging(&pinger, window, 20);
    }
    if (bar) {
      // The bar's style is read without asking its thread.
      bool visible = IsWindowVisible(bar) != FALSE;
      if (visible && !barSeen) barSeen = nowMs();
      if (barSeen && !visible) {
        end = nowMs();
        break;
      }
    }
    Sleep(5);
  }
  stopPinging(&pinger);
  closeProgram(&process, window);
  if (!end) {
    fprintf(stderr, "bench_pass: the pass was not seen to end\n");
    return 1;
  }
  double longestAt = 0;
  double longest = longestUnanswered(pinger, start, end, &longestAt);
  double longestInPassAt = 0;
  double longestInPass = longestUnanswered(pinger, barSeen, end, &longestInPassAt);
  printf("pass %.0f ms (bar shown at %.0f ms), longest unanswered %.0f ms (from %.0f ms), ", end - start,
         barSeen - start, longest, longestAt - start);
  printf("during the pass %.0f ms (from %.0f ms)\n", longestInPass, longestInPassAt - start);
  return 0;
}
