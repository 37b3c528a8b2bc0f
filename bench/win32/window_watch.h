// Watching the program from outside, as a user would: starting it on a
// cache folder, finding its windows, and asking its main window every few
// milliseconds on a thread of its own to see how long each question waits
// for an answer. Shared by the benchmark programs that time the window.
#pragma once

#include <windows.h>
#include <stdio.h>

namespace window_watch {

inline double nowMs() {
  static LARGE_INTEGER frequency = {};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Starts PROGRAM with CACHE_DIR as its one argument.
inline bool startOnCache(const char* program, const char* cacheDir, PROCESS_INFORMATION* process) {
  char line[2 * MAX_PATH + 8];
  snprintf(line, sizeof line, "\"%s\" \"%s\"", program, cacheDir);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  *process = PROCESS_INFORMATION{};
  return CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, process) != FALSE;
}

// Asks the program to close, and ends it if it has not within 20 s.
inline void closeProgram(PROCESS_INFORMATION* process, HWND mainWindow) {
  if (mainWindow) PostMessageA(mainWindow, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process->hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process->hProcess, 1);
  CloseHandle(process->hThread);
  CloseHandle(process->hProcess);
}

struct TopWindowSearch {
  DWORD process;
  HWND owner;  // null: the main window itself; else a dialog it owns
  const char* skipTitle;
  HWND window;
};

inline BOOL CALLBACK findTopWindow(HWND window, LPARAM user) {
  TopWindowSearch* search = reinterpret_cast<TopWindowSearch*>(user);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  if (GetWindow(window, GW_OWNER) != search->owner) return TRUE;
  if (search->owner) {
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") != 0) return TRUE;
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    if (search->skipTitle && lstrcmpA(title, search->skipTitle) == 0) return TRUE;
  }
  search->window = window;
  return FALSE;
}

// The process's visible main window (no owner), or a visible dialog that
// `owner` owns, other than one titled `skipTitle`.
inline HWND topWindow(DWORD process, HWND owner, const char* skipTitle = nullptr) {
  TopWindowSearch search = {process, owner, skipTitle, nullptr};
  EnumWindows(findTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.window;
}

inline BOOL CALLBACK findProgressBar(HWND window, LPARAM user) {
  char name[64];
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "msctls_progress32") != 0) return TRUE;
  *reinterpret_cast<HWND*>(user) = window;
  return FALSE;
}

inline HWND progressBarOf(HWND mainWindow) {
  HWND bar = nullptr;
  EnumChildWindows(mainWindow, findProgressBar, reinterpret_cast<LPARAM>(&bar));
  return bar;
}

// Every question asked: when it was asked and when it was answered.
constexpr int kMaxPings = 200000;
struct Ping {
  double asked;
  double answered;
};
struct Pinger {
  HWND window;
  DWORD intervalMs;
  volatile LONG stop;
  volatile LONG count;
  HANDLE thread;
  Ping pings[kMaxPings];
};

inline DWORD WINAPI ping(void* user) {
  Pinger* pinger = static_cast<Pinger*>(user);
  while (!pinger->stop && pinger->count < kMaxPings) {
    Ping& entry = pinger->pings[pinger->count];
    entry.asked = nowMs();
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(pinger->window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &answer);
    entry.answered = nowMs();
    InterlockedIncrement(&pinger->count);
    Sleep(pinger->intervalMs);
  }
  return 0;
}

// Starts asking `window`, a question every `intervalMs`. The pinger is
// large: keep it static.
inline bool startPinging(Pinger* pinger, HWND window, DWORD intervalMs) {
  pinger->window = window;
  pinger->intervalMs = intervalMs;
  pinger->thread = CreateThread(nullptr, 0, ping, pinger, 0, nullptr);
  return pinger->thread != nullptr;
}

inline void stopPinging(Pinger* pinger) {
  if (!pinger->thread) return;
  InterlockedExchange(&pinger->stop, 1);
  WaitForSingleObject(pinger->thread, 130000);
  CloseHandle(pinger->thread);
  pinger->thread = nullptr;
}

// The longest stretch inside [from, to] during which a question was
// waiting, and where that stretch began; a wait under way at `from` counts
// from then.
inline double longestUnanswered(const Pinger& pinger, double from, double to, double* beganAt = nullptr) {
  double longest = 0;
  double longestBegan = from;
  for (LONG i = 0; i < pinger.count; ++i) {
    double begin = pinger.pings[i].asked > from ? pinger.pings[i].asked : from;
    double end = pinger.pings[i].answered < to ? pinger.pings[i].answered : to;
    if (end - begin > longest) {
      longest = end - begin;
      longestBegan = begin;
    }
  }
  if (beganAt) *beganAt = longestBegan;
  return longest;
}

}  // namespace window_watch
