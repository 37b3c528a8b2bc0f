#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "app/settings_registry_win32.h"
#include "app/settings_win32.h"
#include "app/startup_win32.h"
#include "registry_sandbox_win32.h"

namespace {

// What the program's run looked like from its message boxes and from a
// timer that works the running program as a user would.
struct Observed {
  std::vector<std::string> messages;
  bool windowVisibleAtMessage = false;
  bool waitCursorAtMessage = false;
  bool startupCompleteAtMessage = true;
  int ticks = 0;
  bool focusMovedByKey = false;
};

Observed* observed = nullptr;

int WINAPI answerMessageBox(HWND owner, LPCSTR text, LPCSTR, UINT) {
  observed->messages.push_back(text ? text : "");
  observed->windowVisibleAtMessage = owner && owner == mainWindow().window && IsWindowVisible(owner);
  observed->waitCursorAtMessage = GetCursor() == LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
  observed->startupCompleteAtMessage = isStartupComplete();
  return IDOK;
}

BOOL WINAPI ignoreHelp(HWND, LPCSTR, UINT, ULONG_PTR) { return TRUE; }
INT_PTR WINAPI cancelDialog(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return IDCANCEL; }
void WINAPI noteExit(UINT) { observed->messages.push_back("<exit>"); }

// First tick: F6 in the tree, which the loop's accelerators turn into the
// focus switch. Second tick: the result is noted and the window closed.
void CALLBACK workTheProgram(HWND, UINT, UINT_PTR timer, DWORD) {
  const MainWindow& frame = mainWindow();
  if (!frame.window) return;
  if (observed->ticks++ == 0) {
    SetFocus(frame.tree);
    PostMessageA(frame.tree, WM_KEYDOWN, VK_F6, 1);
    return;
  }
  observed->focusMovedByKey = GetFocus() == frame.list;
  KillTimer(nullptr, timer);
  PostMessageA(frame.window, WM_CLOSE, 0, 0);
}

TEST(Startup, WithoutACacheTheWindowComesUpThenMessage784AndTheProgramRunsOn) {
  RegistrySandbox registry;
  Observed seen;
  observed = &seen;
  ModalCalls calls = {answerMessageBox, ignoreHelp, cancelDialog, noteExit};
  setModalCalls(&calls);
  setStartupComplete(false);
  SetTimer(nullptr, 0, 50, workTheProgram);

  int result = runProgram(GetModuleHandleA(nullptr), SW_SHOWNORMAL);

  setModalCalls(nullptr);
  observed = nullptr;
  EXPECT_EQ(result, 0);
  ASSERT_EQ(seen.messages.size(), 1u);
  EXPECT_EQ(seen.messages[0].rfind("No valid Cache Directory has been found!", 0), 0u) << seen.messages[0];
  EXPECT_TRUE(seen.windowVisibleAtMessage);
  EXPECT_FALSE(seen.waitCursorAtMessage);
  EXPECT_FALSE(seen.startupCompleteAtMessage);
  EXPECT_TRUE(seen.focusMovedByKey);
  EXPECT_TRUE(mainWindow().destroying);
  // Start-up completed, so the exit wrote the settings.
  DWORD type = 0;
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kProgramKey, "Configuration", &type).size(), 80u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  setStartupComplete(false);
}

}  // namespace
