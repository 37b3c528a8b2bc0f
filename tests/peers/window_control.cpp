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
//   window_control dialog SECONDS COMMAND TITLE BUTTON
//                                  sends the menu command, waits for the
//                                  program's dialog of that title, presses the
//                                  button (1 OK, 2 Cancel) and waits until the
//                                  dialog has gone: 0, or 1 when time ran out
//   window_control save SECONDS PATH
//                                  selects the documents of the list (one),
//                                  saves them with Save As as PATH and waits
//                                  until the program is idle again and the
//                                  file is there: 0, or 1
//   window_control version         prints what GetVersionEx says here:
//                                  "platform P major M minor N"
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

struct DialogSearch {
  DWORD processId;
  const char* title;
  HWND found;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM user) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(user);
  char className[16] = "";
  char title[64] = "";
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, title, sizeof title);
  if (processId != search->processId || strcmp(className, "#32770") != 0 || strcmp(title, search->title) != 0 ||
      !IsWindowVisible(window))
    return TRUE;
  search->found = window;
  return FALSE;
}

// The program's visible dialog of that title, waited for.
HWND waitForDialog(HWND mainWindow, const char* title, DWORD milliseconds) {
  DialogSearch search = {0, title, nullptr};
  GetWindowThreadProcessId(mainWindow, &search.processId);
  for (DWORD waited = 0; waited < milliseconds; waited += kPollMilliseconds) {
    search.found = nullptr;
    EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(kPollMilliseconds);
  }
  return nullptr;
}

bool waitUntilGone(HWND window, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += kPollMilliseconds) {
    if (!IsWindow(window)) return true;
    Sleep(kPollMilliseconds);
  }
  return false;
}

void pressButton(HWND dialog, int button) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

int workDialog(DWORD milliseconds, int command, const char* title, int button) {
  if (waitUntilIdle(milliseconds) != 0) return 1;
  HWND window = findMainWindow();
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  HWND dialog = waitForDialog(window, title, milliseconds);
  if (!dialog) {
    fprintf(stderr, "window_control: no dialog \"%s\"\n", title);
    return 1;
  }
  pressButton(dialog, button);
  return waitUntilGone(dialog, milliseconds) ? 0 : 1;
}

constexpr int kSaveAsCommand = 1103;
constexpr int kSelectAllCommand = 1205;
constexpr int kSwitchPaneCommand = 1991;
// The file name field of the system's Save As dialog (edt1 of dlgs.h).
constexpr int kFileNameField = 0x480;

int saveFirstDocument(DWORD milliseconds, const char* path) {
  if (waitUntilIdle(milliseconds) != 0) return 1;
  HWND window = findMainWindow();
  HWND list = findControl(window, "SysListView32");
  if (!list) return 1;
  // The commands go to the pane with the focus: the list gets it from the
  // program's own pane switch, then Select All selects its documents.
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread)) return 1;
  if (thread.hwndFocus != list) PostMessageA(window, WM_COMMAND, MAKEWPARAM(kSwitchPaneCommand, 0), 0);
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(kSelectAllCommand, 0), 0);
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(kSaveAsCommand, 0), 0);
  HWND dialog = waitForDialog(window, "Save As", milliseconds);
  if (!dialog) {
    fprintf(stderr, "window_control: no Save As dialog\n");
    return 1;
  }
  // WM_SETTEXT's text is carried to the other process.
  SetDlgItemTextA(dialog, kFileNameField, path);
  pressButton(dialog, IDOK);
  if (!waitUntilGone(dialog, milliseconds) || waitUntilIdle(milliseconds) != 0) return 1;
  for (DWORD waited = 0; waited < milliseconds; waited += kPollMilliseconds) {
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return 0;
    Sleep(kPollMilliseconds);
  }
  fprintf(stderr, "window_control: %s was not saved\n", path);
  return 1;
}

int printVersion() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return 1;
  printf("platform %lu major %lu minor %lu\n", version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "version") == 0) return printVersion();
  if (argc == 6 && strcmp(argv[1], "dialog") == 0)
    return workDialog(static_cast<DWORD>(atoi(argv[2])) * 1000, atoi(argv[3]), argv[4], atoi(argv[5]));
  if (argc == 4 && strcmp(argv[1], "save") == 0) return saveFirstDocument(static_cast<DWORD>(atoi(argv[2])) * 1000, argv[3]);
  if (argc != 3) {
    fprintf(stderr, "usage: window_control wait|panes|close SECONDS | dialog SECONDS COMMAND TITLE BUTTON | "
                    "save SECONDS PATH | version\n");
    return 64;
  }
  DWORD milliseconds = static_cast<DWORD>(atoi(argv[2])) * 1000;
  if (strcmp(argv[1], "wait") == 0) return waitUntilIdle(milliseconds);
  if (strcmp(argv[1], "panes") == 0) return printPanes(milliseconds);
  if (strcmp(argv[1], "close") == 0) return closeProgram(milliseconds);
  fprintf(stderr, "window_control: unknown command %s\n", argv[1]);
  return 64;
}
