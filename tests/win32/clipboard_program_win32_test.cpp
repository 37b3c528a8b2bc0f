#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/main_window_win32.h"
#include "desktop_input_lock_win32.h"
#include "other_process_win32.h"
#include "peer_programs_win32.h"
#include "received_files_win32.h"
#include "resource.h"
#include "test_paths.h"

namespace {

using FileNames = std::map<std::string, std::string>;  // cache file -> readable name

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK matchProgramWindow(HWND window, LPARAM user) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(user);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[32] = "";
  GetClassNameA(window, className, sizeof className);
  if (processId != search->processId || strcmp(className, kMainWindowClass) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

// The program started as a user starts it, ZEVO.EXE DIR, and worked from
// outside by the commands its menus send.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& directory) {
    std::string line = std::string("\"") + ZEVO_PROGRAM + "\" \"" + directory + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
  }
  ~ProgramProcess() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }

  // Up, with its cache loaded and its background work done.
  bool waitUntilIdle() {
    int idlePolls = 0;
    for (int poll = 0; started_ && poll < 300; ++poll) {
      WindowSearch search = {process_.dwProcessId, nullptr};
      EnumWindows(matchProgramWindow, reinterpret_cast<LPARAM>(&search));
      window_ = search.found;
      // A poll waits while the program is busy on its own thread (loading
      // the index); then its background work shows in the progress bar.
      DWORD_PTR ignored;
      if (window_) SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
      HWND progress = nullptr;
      if (window_) progress = FindWindowExA(GetDlgItem(window_, kStatusBarId), nullptr, PROGRESS_CLASSA, nullptr);
      bool idle = window_ && IsWindowVisible(window_) && !(progress && IsWindowVisible(progress));
      idlePolls = idle ? idlePolls + 1 : 0;
      if (idlePolls >= 10) return true;
      Sleep(50);
    }
    return false;
  }
  // A command as its menus give it; back once the program has handled it
  // (a sent message is handled before the posted ones, so a posted command
  // could still be waiting behind any check).
  void command(int id) {
    DWORD_PTR ignored;
    SendMessageTimeoutA(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, 30000, &ignored);
  }
  // Tab moves the focus between the panes, as a user would press it.
  bool focusDocumentList() {
    HWND list = GetDlgItem(window_, kDocumentListId);
    for (int presses = 0; presses < 3; ++presses) {
      GUITHREADINFO info = {};
      info.cbSize = sizeof info;
      if (GetGUIThreadInfo(process_.dwThreadId, &info) && info.hwndFocus == list) return true;
      command(IDM_SWITCH_PANE);
    }
    return false;
  }
  bool close() {
    PostMessageA(window_, WM_CLOSE, 0, 0);
    return WaitForSingleObject(process_.hProcess, 30000) == WAIT_OBJECT_0;
  }

 private:
  BOOL started_ = FALSE;
  PROCESS_INFORMATION process_ = {};
  HWND window_ = nullptr;
};

std::string programsCacheValue() {
  HKEY key;
  // The program makes its key when it saves its settings at the end: a key
  // that was not there before is not a stored cache either.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorv\\ZEVO", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return "<absent>";
  }
  char value[MAX_PATH] = "";
  DWORD size = sizeof value;
  LONG result = RegQueryValueExA(key, "Cache", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? value : "<absent>";
}

// What this process, another program than ZEVO.EXE, reads from the
// clipboard: each cache file with the name its copy gets.
FileNames readFileNames() {
  FileNames names;
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || !data) return names;
  ReceivedFiles received = receiveFiles(data);
  data->Release();
  EXPECT_EQ(received.dropPaths.size(), received.nameMap.size()) << std::hex << received.dropResult;
  for (size_t i = 0; i < received.dropPaths.size() && i < received.nameMap.size(); ++i) {
    names[received.dropPaths[i]] = received.nameMap[i];
  }
  EXPECT_EQ(received.idListPaths.size(), received.dropPaths.size() + 1) << std::hex << received.idListResult;
  return names;
}

TEST(ClipboardOfTheProgram, WhatTheProgramCopiedIsReadWhileItRunsAfterARefreshAndAfterItEnded) {
  DesktopInputLock desktopInput;
  SharedResourceLock clipboardLock(kClipboardLock);
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  const std::string directory = fixturePath("transfer");
  const std::string storedCache = programsCacheValue();
  {
    ProgramProcess program(directory);
    ASSERT_TRUE(program.waitUntilIdle());
    // The first domain, www.alpha.com, is shown: all of it is copied.
    ASSERT_TRUE(program.focusDocumentList());
    program.command(IDM_SELECT_ALL);
    program.command(IDM_COPY);
    const FileNames expected = {{joinPath(directory, "M0000004.HTM"), "Alpha Home.htm"},
                                {joinPath(directory, "M0000001.HTM"), "page.htm"},
                                {joinPath(directory, "M0000005.GIF"), "logo.gif"}};
    EXPECT_EQ(readFileNames(), expected);
    program.command(IDM_REFRESH);
    ASSERT_TRUE(program.waitUntilIdle());
    EXPECT_EQ(readFileNames(), expected) << "after a refresh";
    ASSERT_TRUE(program.close());
    EXPECT_EQ(readFileNames(), expected) << "after the program ended";
  }
  // The folder of the command line was shown for the run and stored nowhere.
  EXPECT_EQ(programsCacheValue(), storedCache);
  emptyClipboard();
  OleUninitialize();
}

}  // namespace
