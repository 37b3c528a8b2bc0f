#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/autodial_win32.h"
#include "app/main_window_win32.h"
#include "app/modal_calls_win32.h"
#include "app/settings.h"
#include "app/settings_registry_win32.h"
#include "app/settings_win32.h"
#include "app/startup_win32.h"
#include "app/store_links_win32.h"
#include "cache/document_store.h"
#include "desktop_input_lock_win32.h"
#include "profile/profile_discovery.h"
#include "registry_sandbox_win32.h"
#include "test_paths.h"
#include "toolkit/offline_setting_win32.h"

namespace {

// What the program's run looked like from its message boxes and from a
// timer that works the running program as a user would.
struct Observed {
  std::vector<std::string> messages;
  int progressRange = 0;
  bool workEnded = false;
  bool windowVisibleAtMessage = false;
  bool waitCursorAtMessage = false;
  bool startupCompleteAtMessage = true;
  int ticks = 0;
  bool focusMovedByKey = false;
  bool diallingSuspended = false;
};

Observed* observed = nullptr;

int WINAPI answerMessageBox(HWND owner, LPCSTR text, LPCSTR, UINT) {
  observed->messages.push_back(text ? text : "");
  observed->windowVisibleAtMessage = owner && owner == mainWindowForTests().window && IsWindowVisible(owner);
  observed->waitCursorAtMessage = GetCursor() == LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
  observed->startupCompleteAtMessage = isStartupComplete();
  return IDOK;
}

BOOL WINAPI ignoreHelp(HWND, LPCSTR, UINT, ULONG_PTR) { return TRUE; }
INT_PTR WINAPI cancelDialog(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM) { return IDCANCEL; }

BOOL WINAPI dismissMenu(HMENU, UINT, int, int, int, HWND, const RECT*) { return FALSE; }
void WINAPI noteExit(UINT) { observed->messages.push_back("<exit>"); }

// First tick: F6 in the tree, which the loop's accelerators turn into the
// focus switch. Second tick: the result is noted and the window closed.
void CALLBACK workTheProgram(HWND, UINT, UINT_PTR timer, DWORD) {
  const MainWindow& frame = mainWindowForTests();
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

// The store's hidden lists go to a file of the test's own.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    hiddenLists = joinPath(makeScratchFolder(), "ZEVO.INI");
    setProgramHiddenListFile(hiddenLists.c_str());
    setStartupComplete(false);
  }
  void TearDown() override {
    setProgramHiddenListFile(nullptr);
    setStartupComplete(false);
    // The program registers its class and, ending with the process, never
    // takes it away; a test process goes on.
    UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr));
  }
  DesktopInputLock desktopInput;
  std::string hiddenLists;
  RegistrySandbox registry;
};

TEST_F(Startup, WithoutACacheTheWindowComesUpThenMessage784AndTheProgramRunsOn) {
  Observed seen;
  observed = &seen;
  ModalCalls calls = {answerMessageBox, ignoreHelp, cancelDialog, noteExit, dismissMenu, nullptr, nullptr};
  setModalCalls(&calls);
  setStartupComplete(false);
  SetTimer(nullptr, 0, 50, workTheProgram);

  int result = runProgram(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL);

  setModalCalls(nullptr);
  observed = nullptr;
  EXPECT_EQ(result, 0);
  ASSERT_EQ(seen.messages.size(), 1u);
  EXPECT_EQ(seen.messages[0].rfind("No valid Cache Directory has been found!", 0), 0u) << seen.messages[0];
  EXPECT_TRUE(seen.windowVisibleAtMessage);
  EXPECT_FALSE(seen.waitCursorAtMessage);
  EXPECT_FALSE(seen.startupCompleteAtMessage);
  EXPECT_TRUE(seen.focusMovedByKey);
  EXPECT_TRUE(mainWindowForTests().destroying);
  // Start-up completed, so the exit wrote the settings.
  DWORD type = 0;
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kProgramKey, "Configuration", &type).size(), 80u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
}

// Notes the progress bar while the preparing worker reads the titles, and
// closes the window once the work has ended.
void CALLBACK watchTheWork(HWND, UINT, UINT_PTR timer, DWORD) {
  const MainWindow& frame = mainWindowForTests();
  if (!frame.window) return;
  if (frame.progressActive) {
    observed->progressRange = static_cast<int>(SendMessageA(frame.progressBar, PBM_GETRANGE, FALSE, 0));
    return;
  }
  if (runningWorkKind() != 0 || ++observed->ticks < 3) return;
  observed->workEnded = true;
  KillTimer(nullptr, timer);
  PostMessageA(frame.window, WM_CLOSE, 0, 0);
}

TEST_F(Startup, WithTheCacheOfTheProgramsKeyTheTitlesAreReadInTheBackground) {
  registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", fixturePath("sample").c_str());
  Observed seen;
  observed = &seen;
  ModalCalls calls = {answerMessageBox, ignoreHelp, cancelDialog, noteExit, dismissMenu, nullptr, nullptr};
  setModalCalls(&calls);
  SetTimer(nullptr, 0, 20, watchTheWork);

  int result = runProgram(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL);

  setModalCalls(nullptr);
  observed = nullptr;
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(seen.messages.empty()) << seen.messages[0];
  EXPECT_TRUE(seen.workEnded);
  ASSERT_NE(programStore(), nullptr);
  EXPECT_GT(programStore()->cacheRoot.count(), 0);
  EXPECT_FALSE(mainWindowForTests().progressActive);
  EXPECT_EQ(runningWorkKind(), 0);
}

// Opens a document's worth of changes in the running program (the browser's
// setting adjusted, dialling suspended with its countdown started) and
// closes it at once.
void CALLBACK changeThenClose(HWND, UINT, UINT_PTR timer, DWORD) {
  const MainWindow& frame = mainWindowForTests();
  if (!frame.window || !programStore()) return;
  KillTimer(nullptr, timer);
  adjustOfflineSetting(programStore());
  observed->diallingSuspended = suspendAutodial();
  scheduleAutodialRestore(kSuccess);
  PostMessageA(frame.window, WM_CLOSE, 0, 0);
}

TEST_F(Startup, TheExitPutsBackTheBrowsersSettingAndAutomaticDialling) {
  constexpr const char* kMainKey = "Software\\Netscape\\Netscape Navigator\\Main";
  registry.setDword(RegistryRoot::CurrentUser, kMainKey, "Check Server", 1);
  registry.setDword(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial", 1);
  Settings settings = defaultSettings();
  settings.optionFlags |= settings_flags::kResetBrowserOptions;
  uint8_t stored[kSettingsSize];
  encodeSettings(settings, stored);
  registry.setBytes(RegistryRoot::CurrentUser, kProgramKey, "Configuration", REG_BINARY, stored, sizeof stored);
  Observed seen;
  observed = &seen;
  ModalCalls calls = {answerMessageBox, ignoreHelp, cancelDialog, noteExit, dismissMenu, nullptr, nullptr};
  setModalCalls(&calls);
  SetTimer(nullptr, 0, 20, changeThenClose);

  EXPECT_EQ(runProgram(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL), 0);

  setModalCalls(nullptr);
  observed = nullptr;
  EXPECT_TRUE(seen.diallingSuspended);
  EXPECT_EQ(readCheckFrequency(""), CheckEveryTime);
  EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial"),
            std::string("\x01\0\0\0", 4));
  EXPECT_FALSE(isAutodialRestorePending());
}

}  // namespace
