// Works the running program from outside, for scripts/run and the test of
// the installed program:
//   window_control wait SECONDS    until the main window is up and idle (its
//                                  background work done): 0; 2 when one of
//                                  its message boxes is up (the text is
//                                  printed); 1 when time runs out
//   window_control panes SECONDS   prints how many items its domain tree and its
//                                  document list hold, as "tree N" and "list N"
//                                  (once it is up and idle, as with wait)
//   window_control close SECONDS   answers its message boxes, closes the main
//                                  window and waits for the program to end: 0
//                                  when it ended, 1 when time ran out
#include <windows.h>
#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr DWORD kPollMilliseconds = 100;
// The window counts as idle once it has stayed so for this many polls: the
// work is announced a moment after the window is shown.
constexpr int kIdlePolls = 10;

HWND findMainWindow() { return FindWindowA("QV_ZEVO", nullptr); }

struct BoxSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK matchMessageBox(HWND window, LPARAM user) {
  BoxSearch* search = reinterpret_cast<BoxSearch*>(user);
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (strcmp(className, "#32770") != 0 || GetWindow(window, GW_OWNER) != search->owner) return TRUE;
  search->found = window;
  return FALSE;
}

HWND findMessageBox(HWND owner) {
  BoxSearch search = {owner, nullptr};
  EnumWindows(matchMessageBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The progress bar lives in the status bar while background work runs.
bool isWorking(HWND mainWindow) {
  HWND statusBar = GetDlgItem(mainWindow, 102);
  HWND progress = statusBar ? FindWindowExA(statusBar, nullptr, "msctls_progress32", nullptr) : nullptr;
  return progress && IsWindowVisible(progress);
}

int waitUntilIdle(DWORD milliseconds) {
  int idlePolls = 0;
  for (DWORD waited = 0; waited < milliseconds; waited += kPollMilliseconds) {
    HWND window = findMainWindow();
    if (window && IsWindowVisible(window)) {
      HWND box = findMessageBox(window);
      if (box) {
        char text[512] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        printf("message box: %s\n", text);
        return 2;
      }
      idlePolls = isWorking(window) ? 0 : idlePolls + 1;
      if (idlePolls >= kIdlePolls) return 0;
    }
    Sleep(kPollMilliseconds);
  }
  return 1;
}

struct ClassSearch {
  const char* className;
  HWND found;
};

BOOL CALLBACK matchClass(HWND window, LPARAM user) {
  ClassSearch* search = reinterpret_cast<ClassSearch*>(user);
  char className[32] = "";
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, search->className) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

// A control of the class anywhere below the window.
HWND findControl(HWND window, const char* className) {
  ClassSearch search = {className, nullptr};
  EnumChildWindows(window, matchClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The counts are asked by messages that carry no pointers, so they work
// from another process.
int printPanes(DWORD milliseconds) {
  int waited = waitUntilIdle(milliseconds);
  if (waited != 0) return waited;
  HWND window = findMainWindow();
  HWND tree = findControl(window, "SysTreeView32");
  HWND list = findControl(window, "SysListView32");
  if (!tree || !list) return 1;
  printf("tree %ld\nlist %ld\n", static_cast<long>(SendMessageA(tree, TVM_GETCOUNT, 0, 0)),
         static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
  return 0;
}

int closeProgram(DWORD milliseconds) {
  HWND window = findMainWindow();
  if (!window) return 0;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  for (HWND box = findMessageBox(window); box; box = findMessageBox(window)) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    Sleep(kPollMilliseconds);
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
  bool ended = process ? WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0 : true;
  if (process) CloseHandle(process);
  return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: window_control wait|panes|close SECONDS\n");
    return 64;
  }
  DWORD milliseconds = static_cast<DWORD>(atoi(argv[2])) * 1000;
  if (strcmp(argv[1], "wait") == 0) return waitUntilIdle(milliseconds);
  if (strcmp(argv[1], "panes") == 0) return printPanes(milliseconds);
  if (strcmp(argv[1], "close") == 0) return closeProgram(milliseconds);
  fprintf(stderr, "window_control: unknown command %s\n", argv[1]);
  return 64;
}
