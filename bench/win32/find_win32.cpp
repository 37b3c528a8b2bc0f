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

namespace {

double nowMs() {
  static LARGE_INTEGER frequency = {};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Found {
  DWORD process;
  HWND owner;  // null: the main window itself
  const char* skipTitle;
  HWND window;
};

BOOL CALLBACK findTopWindow(HWND window, LPARAM user) {
  Found* found = reinterpret_cast<Found*>(user);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != found->process || !IsWindowVisible(window)) return TRUE;
  if (GetWindow(window, GW_OWNER) != found->owner) return TRUE;
  if (found->owner) {
    char name[64];
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") != 0) return TRUE;
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    if (found->skipTitle && lstrcmpA(title, found->skipTitle) == 0) return TRUE;
  }
  found->window = window;
  return FALSE;
}

HWND topWindow(DWORD process, HWND owner, const char* skipTitle = nullptr) {
  Found found = {process, owner, skipTitle, nullptr};
  EnumWindows(findTopWindow, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

HWND titledDialog(DWORD process, HWND owner, const char* title) {
  HWND dialog = topWindow(process, owner);
  if (!dialog) return nullptr;
  char text[64] = "";
  GetWindowTextA(dialog, text, sizeof text);
  return lstrcmpA(text, title) == 0 ? dialog : nullptr;
}

BOOL CALLBACK findProgressBar(HWND window, LPARAM user) {
  char name[64];
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "msctls_progress32") != 0) return TRUE;
  *reinterpret_cast<HWND*>(user) = window;
  return FALSE;
}

// Asks the window every 5 ms, on a thread of its own, and keeps every
// question: when it was asked and when it was answered.
constexpr int kMaxPings = 200000;
struct Ping {
  double asked;
  double answered;
};
struct Pinger {
  HWND window;
  volatile LONG stop;
  volatile LONG count;
  Ping pings[kMaxPings];
};

DWORD WINAPI ping(void* user) {
  Pinger* pinger = static_cast<Pinger*>(user);
  while (!pinger->stop && pinger->count < kMaxPings) {
    Ping& entry = pinger->pings[pinger->count];
    entry.asked = nowMs();
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(pinger->window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &answer);
    entry.answered = nowMs();
    InterlockedIncrement(&pinger->count);
    Sleep(5);
  }
  return 0;
}

// The longest stretch inside [from, to] during which a question was waiting.
double longestUnanswered(const Pinger& pinger, double from, double to) {
  double longest = 0;
  for (LONG i = 0; i < pinger.count; ++i) {
    double begin = pinger.pings[i].asked > from ? pinger.pings[i].asked : from;
    double end = pinger.pings[i].answered < to ? pinger.pings[i].answered : to;
    if (end - begin > longest) longest = end - begin;
  }
  return longest;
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
  if (watch->main && !watch->bar) EnumChildWindows(watch->main, findProgressBar, reinterpret_cast<LPARAM>(&watch->bar));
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
  char line[2 * MAX_PATH + 8];
  snprintf(line, sizeof line, "\"%s\" \"%s\"", argv[1], argv[2]);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  double start = nowMs();
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    fprintf(stderr, "bench_find: cannot start %s\n", argv[1]);
    return 1;
  }
  static Pinger pinger;
  HANDLE pingThread = nullptr;
  Watch watch = {process.dwProcessId, nullptr, nullptr, nullptr, "Find"};
  const char* failure = nullptr;
  double pressed = 0, ended = 0, passEnd = 0;
  bool passRanAtPress = false, passRanAtEnd = false;
  if (!waitFor(process.hProcess, start + 600000, mainWithBar, &watch)) failure = "the progress bar was not seen";
  if (!failure) {
    pinger.window = watch.main;
    pingThread = CreateThread(nullptr, 0, ping, &pinger, 0, nullptr);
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
  if (pingThread) {
    InterlockedExchange(&pinger.stop, 1);
    WaitForSingleObject(pingThread, 130000);
    CloseHandle(pingThread);
  }
  if (watch.main) PostMessageA(watch.main, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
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
