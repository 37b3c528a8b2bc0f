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
#include <string.h>

namespace {

struct Found {
  DWORD process;
  HWND window;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM user) {
  Found* found = reinterpret_cast<Found*>(user);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != found->process || GetWindow(window, GW_OWNER) || !IsWindowVisible(window)) return TRUE;
  found->window = window;
  return FALSE;
}

BOOL CALLBACK findProgressBar(HWND window, LPARAM user) {
  char name[64];
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "msctls_progress32") != 0) return TRUE;
  *reinterpret_cast<HWND*>(user) = window;
  return FALSE;
}

// Asks the window every 20 ms and keeps the longest wait for an answer, on
// a thread of its own so that the bar is watched meanwhile.
struct Pinger {
  HWND window;
  volatile LONG stop;
  DWORD start;
  DWORD longest;
  DWORD longestAt;
  volatile LONG passSeen;  // the tick count when the bar showed, 0 before
  DWORD longestInPass;
  DWORD longestInPassAt;
};

DWORD WINAPI ping(void* user) {
  Pinger* pinger = static_cast<Pinger*>(user);
  while (!pinger->stop) {
    DWORD asked = GetTickCount();
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(pinger->window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &answer);
    DWORD answered = GetTickCount();
    DWORD waited = answered - asked;
    if (waited > pinger->longest) {
      pinger->longest = waited;
      pinger->longestAt = asked - pinger->start;
    }
    DWORD passSeen = static_cast<DWORD>(pinger->passSeen);
    if (passSeen) {
      DWORD from = static_cast<LONG>(asked - passSeen) > 0 ? asked : passSeen;
      DWORD inPass = static_cast<LONG>(answered - from) > 0 ? answered - from : 0;
      if (inPass > pinger->longestInPass) {
        pinger->longestInPass = inPass;
        pinger->longestInPassAt = from - pinger->start;
      }
    }
    Sleep(20);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: bench_pass_win32 ZEVO.EXE CACHE_DIR\n");
    return 2;
  }
  char line[2 * MAX_PATH + 8];
  snprintf(line, sizeof line, "\"%s\" \"%s\"", argv[1], argv[2]);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  DWORD start = GetTickCount();
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    fprintf(stderr, "bench_pass: cannot start %s\n", argv[1]);
    return 1;
  }
  Found found = {process.dwProcessId, nullptr};
  HWND bar = nullptr;
  bool seen = false;
  DWORD barSeen = 0;
  DWORD end = 0;
  Pinger pinger = {nullptr, 0, start, 0, 0, 0, 0, 0};
  HANDLE pingThread = nullptr;
  // The pass ends at most ten minutes after the start.
  while (GetTickCount() - start < 600000) {
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    if (!found.window) EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&found));
    if (found.window && !bar) EnumChildWindows(found.window, findProgressBar, reinterpret_cast<LPARAM>(&bar));
    if (bar && !pingThread) {
      pinger.window = found.window;
      pingThread = CreateThread(nullptr, 0, ping, &pinger, 0, nullptr);
    }
    if (bar) {
      // The bar's style is read without asking its thread.
      bool visible = IsWindowVisible(bar) != FALSE;
      if (visible && !seen) {
        DWORD now = GetTickCount();
        barSeen = now - start;
        InterlockedExchange(&pinger.passSeen, static_cast<LONG>(now ? now : 1));
      }
      if (visible) seen = true;
      if (seen && !visible) {
        end = GetTickCount();
        break;
      }
    }
    Sleep(5);
  }
  if (pingThread) {
    InterlockedExchange(&pinger.stop, 1);
    WaitForSingleObject(pingThread, 130000);
    CloseHandle(pingThread);
  }
  DWORD longest = pinger.longest;
  DWORD longestAt = pinger.longestAt;
  DWORD longestInPass = pinger.longestInPass;
  DWORD longestInPassAt = pinger.longestInPassAt;
  if (found.window) PostMessageA(found.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!end) {
    fprintf(stderr, "bench_pass: the pass was not seen to end\n");
    return 1;
  }
  printf("pass %lu ms (bar shown at %lu ms), longest unanswered %lu ms (from %lu ms), ",
         static_cast<unsigned long>(end - start), static_cast<unsigned long>(barSeen),
         static_cast<unsigned long>(longest), static_cast<unsigned long>(longestAt));
  printf("during the pass %lu ms (from %lu ms)\n", static_cast<unsigned long>(longestInPass),
         static_cast<unsigned long>(longestInPassAt));
  return 0;
}
