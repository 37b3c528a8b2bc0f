/*
 * Runs the whole program inside the test process, through its own entry function, and checks which
 * cache it opens and what it leaves in the registry. A test hands over a command line and a list
 * of steps; a thread timer works the steps off while the program's message loops run, then closes
 * the main window so that the entry function returns. Steps reach the program through menu
 * commands and dialog controls, and the sandboxed registry and the recorder of modal calls hold
 * what is compared afterwards. Store, start-up flag and window class outlive a run, so they have
 * to be reset between runs.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window_win32.h"
#include "app/settings_registry_win32.h"
#include "app/settings_win32.h"
#include "app/startup_win32.h"
#include "app/store_links_win32.h"
#include "cache/document_store.h"
#include "desktop_input_lock_win32.h"
#include "dialog_driver_win32.h"
#include "dialog_driving_win32.h"
#include "modal_recorder_win32.h"
#include "registry_sandbox_win32.h"
#include "resource.h"
#include "test_paths.h"

namespace {

// The whole program's run, worked by steps from a timer: each step runs
// once the program is up and idle (start-up complete, no worker); after
// the last the window is closed.
class ProgramRun : public ::testing::Test {
 protected:
  using Step = std::function<void()>;

  void SetUp() override {
    destroyProgramStore();
    setProgramHiddenListFile(joinPath(folder, "ZEVO.INI").c_str());
    // The timer runs no step before this flag is set, so a value left by an earlier run must not
    // let steps start too early.
    setStartupComplete(false);
    browser = joinPath(folder, "netscape.exe");
    ASSERT_TRUE(writeTestFile(browser, "MZ"));
  }
  void TearDown() override {
    setProgramHiddenListFile(nullptr);
    setStartupComplete(false);
    destroyProgramStore();
    setRunCacheDirectory("");
    // The program registers its class and, ending with the process, never
    // takes it away; a test process goes on.
    UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr));
  }

  // Returns when the program has ended, so the timer has to be running before runProgram is
  // entered. It belongs to the thread and to no window; whichever message loop is dispatching, the
  // main one or a dialog's, calls tick.
  int run(const std::string& commandLine, std::vector<Step> steps) {
    current_ = this;
    steps_ = std::move(steps);
    next_ = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, tick);
    int result = runProgram(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOWNORMAL);
    KillTimer(nullptr, timer);
    current_ = nullptr;
    // tick moves next_ on with each step it starts, so a smaller value means the window was closed
    // before the list was worked off.
    EXPECT_EQ(next_, steps_.size()) << "the program ended before every step ran";
    return result;
  }

  std::string programValue(const char* name) const {
    return registry.value(RegistryRoot::CurrentUser, kProgramKey, name);
  }
  // Collects from the start of the test, not of the run: a test with several runs has to compare
  // counts before and after.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const RecordedCall& call : recorder.calls()) {
      if (call.kind == "messageBox") texts.push_back(call.text);
    }
    return texts;
  }
  // A missing store gives a text that is no path, and domainCount gives -1, which keeps it apart
  // from an empty store with 0 domains.
  static std::string storeDirectory() { return programStore() ? programStore()->cacheDirectory() : "(no store)"; }
  static int domainCount() { return programStore() ? programStore()->cacheRoot.count() : -1; }
  // A step that finds the cache of `directory` loaded and its domains in
  // the tree.
  static Step showsTheCache(const std::string& directory) {
    // The directory is captured by value, because the step runs long after this function has
    // returned.
    return [directory] {
      EXPECT_EQ(storeDirectory(), directory);
      HWND tree = mainWindowForTests().tree;
      EXPECT_NE(TreeView_GetChild(tree, TreeView_GetRoot(tree)), nullptr);
    };
  }
  // Sent, not posted: a dialog that the command opens modally has been answered and closed by the
  // time this returns, so a step can check the outcome in its next line.
  static void command(int id) { SendMessageA(mainWindowForTests().window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  DesktopInputLock desktopInput;
  RegistrySandbox registry;
  ModalRecorder recorder;
  std::string folder = makeScratchFolder();
  std::string browser;
  const std::string basic = fixturePath("basic");
  const std::string sample = fixturePath("sample");

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    // Keeps a step from starting inside another one: without it, the ticks that a step's dialog
    // dispatches would run the following step while the dialog is still open.
    static bool stepping = false;
    ProgramRun* test = current_;
    const MainWindow& frame = mainWindowForTests();
    if (!test || stepping || !frame.window || frame.destroying) return;
    // This is what lets a step rely on the one before: a refresh or load started there has ended
    // before the next step looks at the store.
    if (!isStartupComplete() || runningWorkKind() != 0) return;
    if (test->next_ >= test->steps_.size()) {
      PostMessageA(frame.window, WM_CLOSE, 0, 0);
      return;
    }
    // A step may open a dialog, whose loop goes on ticking.
    stepping = true;
    // The index moves on before the call, so a step counts as run as soon as it starts.
    test->steps_[test->next_++]();
    stepping = false;
  }

  // A timer procedure gets no pointer of the caller's, so the running test is found here; it is
  // null outside run, and tick then does nothing.
  static ProgramRun* current_;
  std::vector<Step> steps_;
  size_t next_ = 0;
};

ProgramRun* ProgramRun::current_ = nullptr;

// The settings name one cache and the command line another. The command line's has to win at the
// start, survive a refresh and stand in the Preferences, while the stored value stays the
// settings' one.
TEST_F(ProgramRun, AFolderOnTheCommandLineIsShownForTheRunAndStoredNowhere) {
  registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", sample.c_str());
  registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Browser", browser.c_str());
  Step loaded = [&] {
    EXPECT_EQ(storeDirectory(), basic);
    EXPECT_GT(domainCount(), 0);
    command(IDM_REFRESH);
  };
  // Runs after the refresh has ended, so it sees the store as loaded anew.
  Step refreshed = [&] {
    EXPECT_EQ(storeDirectory(), basic);
    recorder.driveDialogsWith([&](HWND dialog) {
      EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
      press(dialog, IDOK);
    });
    command(IDM_PREFERENCES);
    EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  };
  Step keptInPreferences = [&] { EXPECT_EQ(storeDirectory(), basic); };
  int result = run("\"" + basic + "\"", {loaded, refreshed, keptInPreferences});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(messages().empty());
  // Keeping the run's folder in the Preferences does not store it either.
  EXPECT_EQ(programValue("Cache"), sample + '\0');
}

// The third case shows that a folder named without a cache is reported and leaves the directory
// empty; the settings' folder does not step in for it.
TEST_F(ProgramRun, WhatTheCommandLineNamesDecidesTheCacheOfTheRun) {
  const struct {
    const char* what;
    std::string commandLine;
    std::string directory;
    bool noValidCache;
  } cases[] = {
      {"a cache index dropped in place of its folder", joinPath(basic, "FAT.DB"), basic, false},
      {"a folder with a trailing backslash", basic + "\\", basic, false},
      {"a folder without a cache", "\"" + folder + "\"", "", true},
      {"nothing: the settings' folder", "", sample, false},
  };
  registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", sample.c_str());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the store of the previous case, so that its directory cannot be taken for this one's.
    destroyProgramStore();
    size_t shown = messages().size();
    std::string seen;
    EXPECT_EQ(run(c.commandLine, {[&] { seen = storeDirectory(); }}), 0);
    EXPECT_EQ(seen, c.directory);
    // The recorder goes on counting over the cases, so the difference is what this run showed: 1
    // for the folder without a cache, 0 for the others.
    EXPECT_EQ(messages().size() - shown, c.noValidCache ? 1u : 0u);
    if (c.noValidCache && messages().size() > shown) {
      EXPECT_EQ(messages().back().rfind("No valid Cache Directory has been found!", 0), 0u);
    }
    // The value is compared as raw registry bytes, which include the string's terminating null.
    EXPECT_EQ(programValue("Cache"), sample + '\0');
  }
}

TEST_F(ProgramRun, ANewUserChoosesTheCacheInThePreferencesAndSeesIt) {
  Step withoutCache = [&] {
    EXPECT_EQ(domainCount(), 0);
    recorder.driveDialogsWith([&](HWND dialog) {
      setControlText(dialog, IDC_PREFERENCES_BROWSER, browser);
      setControlText(dialog, IDC_PREFERENCES_CACHE, basic);
      press(dialog, IDOK);
    });
    command(IDM_PREFERENCES);
  };
  // The second step waits until the load started by OK in the Preferences has ended.
  int result = run("", {withoutCache, showsTheCache(basic)});
  EXPECT_EQ(result, 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].rfind("No valid Cache Directory has been found!", 0), 0u);
  EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  EXPECT_EQ(programValue("Cache"), basic + '\0');
}

// A computer without Navigator and a prefix without the program's values:
// from message 784, Browse to the cache index and OK load the cache, and
// the next start opens it again.
TEST_F(ProgramRun, ANewUserWithoutNetscapeBrowsesToTheCacheAndFindsItAtTheNextStart) {
  ASSERT_EQ(programValue("Cache"), "<absent>");
  std::string index = joinPath(basic, "FAT.DB");
  bool browsed = false;
  Step withoutCache = [&] {
    EXPECT_EQ(domainCount(), 0);
    recorder.driveDialogsWith([&](HWND dialog) {
      EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_BROWSER), "");
      // Made before Browse is pressed, because the file dialog then runs its own loop. A step that
      // returns false is tried again, so this one waits for the dialog to appear.
      DialogDriver fileDialog({[&] {
        HWND open = findThreadDialog("Open");
        if (!open) return false;
        chooseFileIn(open, index);
        return true;
      }});
      press(dialog, IDC_PREFERENCES_BROWSE_CACHE);
      browsed = fileDialog.finished();
      // The index file was chosen, yet the field shows the folder that holds it.
      EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
      press(dialog, IDOK);
    });
    command(IDM_PREFERENCES);
  };
  EXPECT_EQ(run("", {withoutCache, showsTheCache(basic)}), 0);
  EXPECT_TRUE(browsed);
  EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  ASSERT_EQ(messages().size(), 1u) << messages().back();
  EXPECT_EQ(messages()[0].rfind("No valid Cache Directory has been found!", 0), 0u);
  EXPECT_EQ(programValue("Cache"), basic + '\0');
  EXPECT_EQ(programValue("Browser"), "<absent>");

  // Stands for the program's end: the store, the start-up flag and the window class go, and the
  // registry sandbox stays. The cache can thus be found again through the stored value, as the
  // command line is empty.
  destroyProgramStore();
  setStartupComplete(false);
  UnregisterClassA(kMainWindowClass, GetModuleHandleA(nullptr));
  Step again = [&] { EXPECT_EQ(storeDirectory(), basic); };
  EXPECT_EQ(run("", {again}), 0);
  EXPECT_EQ(messages().size(), 1u) << "no message at the second start";
}

}  // namespace
