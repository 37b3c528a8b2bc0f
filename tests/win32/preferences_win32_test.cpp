/*
 * Drives the preferences dialog with scripted input and checks what it shows, stores and reports
 * as due for reload. Each script runs while showPreferences or the menu command is still in
 * progress, so checks of the open dialog sit inside the lambda and checks of the outcome follow
 * the call. Registry values, message boxes and help calls are read back from the fixture's
 * registry and recorder. Some tests also load the program-wide cache store; their settings must be
 * written before that load, and its background work has to end before the store is examined or
 * torn down.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "app/settings_registry_win32.h"
#include "app/store_links_win32.h"
#include "cache/document.h"
#include "cache/document_store.h"
#include "cache/store_lock.h"
#include "dialog_driver_win32.h"
#include "dialog_driving_win32.h"
#include "main_window_fixture_win32.h"
#include "netscape_profiles_win32.h"
#include "profile/preferences_win32.h"
#include "profile/profile_discovery.h"
#include "resource.h"
#include "test_paths.h"
#include "toolkit/offline_setting_win32.h"

namespace {

using Texts = std::vector<std::string>;

// The "Cache Dir" value here fills the directory field at (None) when the program's own Cache
// value is missing or empty.
constexpr const char* kNetscapeCacheKey = "Software\\Netscape\\Netscape Navigator\\Cache";
// A test plants a browser in this key's default value, under LocalMachine, for discovery to find.
constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\netscape.exe";
// The two option bits the dialog can change. A test masks them out together to check that OK
// leaves the other bits of the flags alone.
constexpr uint32_t kOfflineFlags = settings_flags::kAdjustBrowserOptions | settings_flags::kResetBrowserOptions;

// The byte that stands before the name in the store's profile when Netscape's current user is
// followed, as in "\x01user1"; a profile stored by name goes without it.
const std::string kMarker(1, '\x01');

// The dialog over a main window without a store of the program's, unless a
// test loads one; the registry and the message boxes are the test's own.
class Preferences : public MainWindowTest {
 protected:
  // The store and the run's directory belong to the whole process, so they are cleared before the
  // base class sets up and could meet what an earlier test left. The browser file holds just "MZ",
  // which is enough for the dialog to take it as a program file.
  void SetUp() override {
    destroyProgramStore();
    setRunCacheDirectory("");
    MainWindowTest::SetUp();
    browser = joinPath(folder, "netscape.exe");
    ASSERT_TRUE(writeTestFile(browser, "MZ"));
  }
  // The base is taken down while the store still exists; after that the store and the run's
  // directory are cleared for whichever test comes next.
  void TearDown() override {
    MainWindowTest::TearDown();
    destroyProgramStore();
    setRunCacheDirectory("");
  }

  // Runs the dialog with the script; whether the cache is to be reloaded.
  bool runDialog(ModalRecorder::DialogDriver script) {
    // The script must be in place first, because showPreferences comes back only when the dialog
    // has been closed. A script therefore ends by pressing OK or Cancel.
    recorder.driveDialogsWith(std::move(script));
    bool reload = showPreferences(window);
    EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
    return reload;
  }

  // The text goes in through c_str(), without its NUL in the length, yet comes back from
  // programValue with the NUL counted; compare it with stored(value).
  void setProgramValue(const char* name, const std::string& value) {
    registry.setString(RegistryRoot::CurrentUser, kProgramKey, name, value.c_str());
  }
  // A missing value reads as the text "<absent>", while a stored empty string reads as a single
  // NUL byte, so a test can tell the two apart.
  std::string programValue(const char* name) const {
    return registry.value(RegistryRoot::CurrentUser, kProgramKey, name);
  }
  // A stored string value as its bytes, with the NUL.
  static std::string stored(const std::string& text) { return text + '\0'; }

  // The messages shown, in order.
  Texts messages() const {
    // Help calls land in the same recorder and are left out here. The list grows over the whole
    // test, which is why scripts look at back() or size() after the first message.
    Texts texts;
    for (const RecordedCall& call : recorder.calls()) {
      if (call.kind == "messageBox") texts.push_back(call.text);
    }
    return texts;
  }

  // The program's store, loaded from the directory the settings give.
  void loadProgramStore() {
    // The load goes on as background work after loadProgramCache has returned, so messages are
    // pumped until no work is running. Settings, registry values and the run's directory must be
    // set before this call.
    ASSERT_EQ(createProgramStore(), kSuccess);
    ASSERT_EQ(loadProgramCache(window), kSuccess);
    ASSERT_TRUE(pumpUntil(30000, [] { return runningWorkKind() == 0; }));
  }

  // Made while the fixture is constructed, so it is there when SetUp writes the browser into it.
  std::string folder = makeScratchFolder();
  std::string browser;
  // Two different caches: giving each source of a directory its own one shows which source won.
  const std::string basic = fixturePath("basic");
  const std::string sample = fixturePath("sample");
};

// The program's Cache value and Netscape's name different caches, so the directory shown proves
// which comes first. The script also edits the field and ticks an option before it cancels;
// without those edits the unchanged values at the end would prove nothing.
TEST_F(Preferences, WithoutProfilesTheDialogShowsWhatIsStoredAndCancelKeepsIt) {
  setProgramValue("Browser", browser);
  setProgramValue("Cache", basic);
  registry.setString(RegistryRoot::CurrentUser, kNetscapeCacheKey, "Cache Dir", sample.c_str());
  uint32_t flags = programSettings().optionFlags;
  bool reload = runDialog([&](HWND dialog) {
    EXPECT_EQ(comboEntries(GetDlgItem(dialog, IDC_PREFERENCES_PROFILE)), Texts{"(None)"});
    EXPECT_EQ(chosenEntry(dialog, IDC_PREFERENCES_PROFILE), 0);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_BROWSER), browser);
    // The program's own directory before Netscape's.
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
    for (int control : {IDC_PREFERENCES_CACHE_LABEL, IDC_PREFERENCES_CACHE, IDC_PREFERENCES_BROWSE_CACHE}) {
      EXPECT_TRUE(isEnabled(dialog, control)) << control;
    }
    // The defaults: adjust off, reset on.
    EXPECT_FALSE(isChecked(dialog, IDC_PREFERENCES_ADJUST));
    EXPECT_TRUE(isChecked(dialog, IDC_PREFERENCES_RESET));
    // Help on a control asks for the topics of the dialog's help map.
    HELPINFO help = {};
    help.cbSize = sizeof help;
    help.iContextType = HELPINFO_WINDOW;
    help.iCtrlId = IDC_PREFERENCES_CACHE;
    help.hItemHandle = GetDlgItem(dialog, IDC_PREFERENCES_CACHE);
    // Sent rather than posted, so the dialog has dealt with the help request before the script
    // goes on to cancel.
    SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    setControlText(dialog, IDC_PREFERENCES_CACHE, sample);
    setChecked(dialog, IDC_PREFERENCES_ADJUST, true);
    press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(reload);
  std::vector<RecordedCall> helps = recorder.callsOf("winHelp");
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0].style, static_cast<UINT>(HELP_WM_HELP));
  // Pairs of control id and help topic: controls 101 and 102 share topic 61, 104 and 105 share 63,
  // 111 and 112 share 68.
  const std::vector<DWORD> map = {101, 61, 102, 61, 103, 62, 104, 63, 105, 63,
                                  106, 64, 107, 65, 108, 66, 111, 68, 112, 68};
  EXPECT_EQ(helps[0].helpMap, map);
  EXPECT_EQ(programValue("Cache"), stored(basic));
  EXPECT_EQ(programValue("Browser"), stored(browser));
  // Showing (None) is not the same as choosing it: with Cancel no profile value is written.
  EXPECT_EQ(programValue("UserProfile"), "<absent>");
  EXPECT_EQ(programSettings().optionFlags, flags);
  EXPECT_TRUE(messages().empty());
}

// The steps pass through (None) between two profiles, so the field has to be unlocked with the
// program's own directory and then locked again. (Current) and Work expect the same directory
// because Work is Netscape's current user.
TEST_F(Preferences, AProfileShowsItsOwnDirectoryAndLocksTheField) {
  // This profile's preferences name no directory, so its cache is expected in "cache" below the
  // profile's own folder.
  std::string work = addNetscapeProfile(registry, folder, "Work", "// no cache line\r\n");
  addNetscapeProfile(registry, folder, "user1", prefsNamingCacheDirectory(basic));
  setNetscapeCurrentUser(registry, "Work");
  setProgramValue("Cache", sample);
  // The two fixed entries come first, then the profiles. The name user1 stands before Work
  // although Work was added first and a capital W sorts before a small u in plain byte order.
  const Texts items = {"(None)", "(Current)", "user1", "Work"};
  const struct {
    int position;
    std::string directory;
    bool fieldEnabled;
  } steps[] = {
      {1, joinPath(work, "cache"), false},  // where the dialog starts: the current user
      {2, basic, false},
      {0, sample, true},
      {3, joinPath(work, "cache"), false},
  };
  runDialog([&](HWND dialog) {
    EXPECT_EQ(comboEntries(GetDlgItem(dialog, IDC_PREFERENCES_PROFILE)), items);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.position);
      chooseEntry(dialog, IDC_PREFERENCES_PROFILE, step.position);
      EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), step.directory);
      for (int control : {IDC_PREFERENCES_CACHE_LABEL, IDC_PREFERENCES_CACHE, IDC_PREFERENCES_BROWSE_CACHE}) {
        EXPECT_EQ(isEnabled(dialog, control), step.fieldEnabled) << control;
      }
    }
    press(dialog, IDCANCEL);
  });

  // A stored "(None)" starts there; without the program's own value the
  // field shows Netscape's.
  setProgramValue("UserProfile", "");
  // An empty Cache value counts as none at all, so the field falls through to Netscape's
  // directory.
  registry.setString(RegistryRoot::CurrentUser, kProgramKey, "Cache", "");
  registry.setString(RegistryRoot::CurrentUser, kNetscapeCacheKey, "Cache Dir", basic.c_str());
  runDialog([&](HWND dialog) {
    EXPECT_EQ(chosenEntry(dialog, IDC_PREFERENCES_PROFILE), 0);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
    press(dialog, IDCANCEL);
  });
}

// Four presses of OK are refused and the fifth is taken. The second press shows the order of the
// checks: both fields are wrong then, yet the message and the focus concern the browser. With the
// browser corrected, the third press gets as far as the directory again.
TEST_F(Preferences, OkChecksTheBrowserFirstThenTheDirectoryAndStoresOnlyAValidChoice) {
  bool reload = runDialog([&](HWND dialog) {
    // Nothing found: both fields empty, and an empty browser field is no
    // fault: a computer without Navigator still has a cache to read.
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_BROWSER), "");
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), "");
    setControlText(dialog, IDC_PREFERENCES_CACHE, joinPath(folder, "no such folder"));
    press(dialog, IDOK);
    EXPECT_EQ(messages(), Texts{"The selected directory is not a valid Cache Directory!"});
    // A refused OK leaves the dialog open with the focus in the field to correct.
    EXPECT_EQ(focusedControl(dialog), IDC_PREFERENCES_CACHE);
    // A program the user named must be there.
    setControlText(dialog, IDC_PREFERENCES_BROWSER, joinPath(folder, "no such program.exe"));
    press(dialog, IDOK);
    EXPECT_EQ(messages().back(), "The selected file is not a valid program file!");
    EXPECT_EQ(focusedControl(dialog), IDC_PREFERENCES_BROWSER);
    setControlText(dialog, IDC_PREFERENCES_BROWSER, browser);
    press(dialog, IDOK);
    EXPECT_EQ(messages().back(), "The selected directory is not a valid Cache Directory!");
    EXPECT_EQ(focusedControl(dialog), IDC_PREFERENCES_CACHE);
    // A folder without a cache index is no cache either.
    setControlText(dialog, IDC_PREFERENCES_CACHE, folder);
    press(dialog, IDOK);
    // One message for each of the four refused presses, so a press with two wrong fields reported
    // just the first.
    EXPECT_EQ(messages().size(), 4u);
    EXPECT_TRUE(IsWindow(dialog));
    // Nothing may reach the registry while the choice is still refused.
    EXPECT_EQ(programValue("UserProfile"), "<absent>");
    setControlText(dialog, IDC_PREFERENCES_CACHE, basic);
    press(dialog, IDOK);
  });
  EXPECT_TRUE(reload);
  for (const RecordedCall& call : recorder.callsOf("messageBox")) EXPECT_EQ(call.style, static_cast<UINT>(MB_ICONHAND));
  // OK at (None) stores an empty profile name, a lone NUL, instead of leaving the value absent.
  EXPECT_EQ(programValue("UserProfile"), stored(""));
  EXPECT_EQ(programValue("Cache"), stored(basic));
  EXPECT_EQ(programValue("Browser"), stored(browser));
}

// The stored program does not exist and no App Paths entry is planted, so there is no browser to
// find. Emptying the field must remove the stored value, not write an empty one, and must not keep
// OK from taking the directory.
TEST_F(Preferences, WithoutABrowserAnEmptyFieldStoresNoneAndOkTakesTheDirectory) {
  setProgramValue("Browser", joinPath(folder, "gone.exe"));
  bool reload = runDialog([&](HWND dialog) {
    setControlText(dialog, IDC_PREFERENCES_BROWSER, "");
    setControlText(dialog, IDC_PREFERENCES_CACHE, basic);
    press(dialog, IDOK);
  });
  EXPECT_TRUE(reload);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(programValue("Browser"), "<absent>");
  EXPECT_EQ(programValue("Cache"), stored(basic));
}

// The stored path is shown as it stands, although no such file exists and the system knows another
// browser. Once the field is emptied, OK passes without a message and the stored value is removed.
TEST_F(Preferences, AnEmptyBrowserFieldTakesTheBrowserTheSystemKnows) {
  // The empty value name addresses the key's default value.
  registry.setString(RegistryRoot::LocalMachine, kAppPathsKey, "", browser.c_str());
  setProgramValue("Browser", joinPath(folder, "old.exe"));
  setProgramValue("Cache", basic);
  runDialog([&](HWND dialog) {
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_BROWSER), joinPath(folder, "old.exe"));
    setControlText(dialog, IDC_PREFERENCES_BROWSER, "");
    press(dialog, IDOK);
  });
  EXPECT_TRUE(messages().empty());
  // What discovery finds by itself is not stored.
  EXPECT_EQ(programValue("Browser"), "<absent>");
}

// Cancel runs first, so the flags are known to be untouched before OK changes them. The third
// dialog then shows that the ticks are read back from the stored flags.
TEST_F(Preferences, TheOfflineOptionsChangeOnlyWithOk) {
  setProgramValue("Browser", browser);
  setProgramValue("Cache", basic);
  const uint32_t before = programSettings().optionFlags;
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    runDialog([&](HWND dialog) {
      setChecked(dialog, IDC_PREFERENCES_ADJUST, true);
      setChecked(dialog, IDC_PREFERENCES_RESET, false);
      press(dialog, ok ? IDOK : IDCANCEL);
    });
    // For OK both option bits are cleared and only the adjust bit is set again, as the script
    // ticks adjust and unticks reset; the bits outside the pair carry over from before.
    uint32_t expected = ok ? (before & ~kOfflineFlags) | settings_flags::kAdjustBrowserOptions : before;
    EXPECT_EQ(programSettings().optionFlags, expected);
  }
  runDialog([&](HWND dialog) {
    EXPECT_TRUE(isChecked(dialog, IDC_PREFERENCES_ADJUST));
    EXPECT_FALSE(isChecked(dialog, IDC_PREFERENCES_RESET));
    press(dialog, IDCANCEL);
  });
}

// Each browse button opens a modal file dialog, so press returns only after that dialog has
// closed. A second driver, set up before the preferences dialog runs, has to work it meanwhile.
// Choosing FAT.DB must fill in the folder that holds it, not the path of the file.
TEST_F(Preferences, BrowsingFillsTheBrowserAndTheFolderOfTheCacheIndex) {
  std::string index = joinPath(basic, "FAT.DB");
  // The system's file dialogs, each worked once it is up.
  std::vector<HWND> worked;
  // Makes a driver step that answers false until an "Open" dialog it has not seen is up, then acts
  // on it once. A false answer means the step is to be tried again.
  auto inFileDialog = [&](std::function<void(HWND)> act) -> DialogDriver::Step {
    // The action is captured by value because the step outlives this call; the list is captured by
    // reference so that the steps share it.
    return [&worked, act] {
      HWND open = findThreadDialog("Open");
      // The dialog of the step before may still be closing when this step is first tried, so a
      // window already worked is passed over.
      if (!open || std::find(worked.begin(), worked.end(), open) != worked.end()) return false;
      worked.push_back(open);
      act(open);
      return true;
    };
  };
  // The steps pair up in order with the three browse presses below: the program, the index file,
  // then a cancel.
  DialogDriver fileDialogs({inFileDialog([&](HWND open) { chooseFileIn(open, browser); }),
                            inFileDialog([&](HWND open) { chooseFileIn(open, index); }),
                            inFileDialog([](HWND open) { PostMessageA(open, WM_COMMAND, IDCANCEL, 0); })});
  runDialog([&](HWND dialog) {
    press(dialog, IDC_PREFERENCES_BROWSE_BROWSER);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_BROWSER), browser);
    press(dialog, IDC_PREFERENCES_BROWSE_CACHE);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
    // A cancelled file dialog changes nothing.
    press(dialog, IDC_PREFERENCES_BROWSE_CACHE);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
    press(dialog, IDCANCEL);
  });
  // All three file dialogs came up and were worked, so no browse press went by without one.
  EXPECT_TRUE(fileDialogs.finished());
  EXPECT_FALSE(fileDialogs.timedOut());
}

// The dialog only reports that a reload is due, so the loaded store stays with user1 through all
// cases. The comparison must be with that store, not with the profile last stored: the case before
// "another profile" has already stored Work, and yet a put-back is expected there.
TEST_F(Preferences, AChangedVerificationSettingIsPutBackOnlyWhenTheProfileChanges) {
  std::string user1 =
      addNetscapeProfile(registry, folder, "user1",
                         prefsNamingCacheDirectory(basic) + "user_pref(\"browser.cache.check_doc_frequency\", 1);\r\n");
  addNetscapeProfile(registry, folder, "Work", prefsNamingCacheDirectory(sample));
  setNetscapeCurrentUser(registry, "user1");
  setProgramValue("Browser", browser);
  loadProgramStore();
  // No profile is stored, so the store followed Netscape's current user and its name carries the
  // marker. Choosing user1 by name must still count as the same profile.
  ASSERT_EQ(std::string(programStore()->profile()), kMarker + "user1");
  const struct {
    const char* what;
    int position;  // (None), (Current), user1, Work
    bool reset;
    // True only where the choice differs from the loaded profile and the reset option is ticked;
    // position 3 without the option stays at Never.
    bool putBack;
  } cases[] = {
      {"keeping (Current)", 1, true, false},
      {"the same profile by its name", 2, true, false},
      {"another profile without the option", 3, false, false},
      {"another profile", 3, true, true},
      {"the registry form", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The program has set the profile's verification to Never for
    // offline viewing, as the user agreed.
    adjustOfflineSetting(programStore());
    ASSERT_EQ(readCheckFrequency(programStore()->profile()), CheckNever);
    runDialog([&](HWND dialog) {
      chooseEntry(dialog, IDC_PREFERENCES_PROFILE, c.position);
      setChecked(dialog, IDC_PREFERENCES_RESET, c.reset);
      // At (None) the directory is taken from the field, and OK needs a valid one there.
      if (c.position == 0) setControlText(dialog, IDC_PREFERENCES_CACHE, basic);
      press(dialog, IDOK);
    });
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(readCheckFrequency(programStore()->profile()), c.putBack ? CheckEveryTime : CheckNever);
    // Where the dialog left the setting at Never, this puts it back, so the next case adjusts from
    // the profile's own value again.
    resetOfflineSetting(programStore());
  }
}

// Goes through the menu because the command acts on the answer that showPreferences merely
// returns. The first OK changes nothing and must keep the loaded documents; the second names
// another directory and must replace them.
TEST_F(Preferences, FromTheMenuTheCacheIsReloadedOnlyWhenItsDirectoryChanged) {
  setProgramValue("Browser", browser);
  setProgramValue("Cache", basic);
  loadProgramStore();
  // A mark that a reload, which makes the documents anew, takes away.
  Document* marked = findDocument(programStore()->cacheRoot, "http://www.zevo.org/untyped");
  ASSERT_NE(marked, nullptr);
  changeFlagsLocked(marked, item_flags::kDeleted, 0);

  recorder.driveDialogsWith([](HWND dialog) { press(dialog, IDOK); });
  command(IDM_PREFERENCES);
  EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  // The same pointer with its flag still set: the documents were not made anew.
  EXPECT_EQ(findDocument(programStore()->cacheRoot, "http://www.zevo.org/untyped"), marked);
  EXPECT_TRUE(lockedFlags(*marked) & item_flags::kDeleted);

  recorder.driveDialogsWith([&](HWND dialog) {
    setControlText(dialog, IDC_PREFERENCES_CACHE, sample);
    press(dialog, IDOK);
  });
  command(IDM_PREFERENCES);
  EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  EXPECT_STREQ(programStore()->cacheDirectory(), sample.c_str());
  EXPECT_EQ(findDocument(programStore()->cacheRoot, "http://www.zevo.org/untyped"), nullptr);
  // The missing address above could also mean an empty store; a count above zero shows that the
  // other cache was really loaded.
  EXPECT_GT(programStore()->cacheRoot.count(), 0);
  EXPECT_EQ(programValue("Cache"), stored(sample));
  EXPECT_TRUE(messages().empty());
  // Work started by the reload may still be running when the command returns, so it is waited for
  // before TearDown destroys the store.
  ASSERT_TRUE(pumpUntil(30000, [] { return runningWorkKind() == 0; }));
}

// Three sources disagree here: Netscape's current user is Work, the stored profile is user1, and
// the run's directory is the sample cache. The first OK must leave all of that alone; the second,
// with a profile chosen, must drop the run's directory.
TEST_F(Preferences, TheRunsDirectoryIsShownAtNoneAndKeptByOkUntilAProfileIsChosen) {
  addNetscapeProfile(registry, folder, "user1",
                     prefsNamingCacheDirectory(basic) + "user_pref(\"browser.cache.check_doc_frequency\", 1);\r\n");
  addNetscapeProfile(registry, folder, "Work", prefsNamingCacheDirectory(basic));
  setNetscapeCurrentUser(registry, "Work");
  setProgramValue("Browser", browser);
  setProgramValue("UserProfile", "user1");
  // Set before the load, where it wins over the cache of the stored profile, as the check after
  // the load shows.
  setRunCacheDirectory(sample.c_str());
  loadProgramStore();
  ASSERT_STREQ(programStore()->cacheDirectory(), sample.c_str());
  // The program has set the stored profile's verification to Never for
  // offline viewing; a mark that a reload takes away.
  adjustOfflineSetting(programStore());
  // The store shows the run's directory, yet the adjustment went to user1, the stored profile, and
  // not to Work.
  ASSERT_EQ(readCheckFrequency("user1"), CheckNever);
  Document* marked = findDocument(programStore()->cacheRoot, "http://www.quorv.com/");
  ASSERT_NE(marked, nullptr);
  changeFlagsLocked(marked, item_flags::kDeleted, 0);
  const uint32_t before = programSettings().optionFlags;

  // Only an option ticked: the cache shown and everything stored of the
  // profile stay as they were.
  recorder.driveDialogsWith([&](HWND dialog) {
    // (None) is shown with an open field although user1 is stored, since the directory comes from
    // the run and not from a profile.
    EXPECT_EQ(chosenEntry(dialog, IDC_PREFERENCES_PROFILE), 0);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), sample);
    for (int control : {IDC_PREFERENCES_CACHE_LABEL, IDC_PREFERENCES_CACHE, IDC_PREFERENCES_BROWSE_CACHE}) {
      EXPECT_TRUE(isEnabled(dialog, control)) << control;
    }
    setChecked(dialog, IDC_PREFERENCES_ADJUST, true);
    // With reset ticked, a real change to (None) would put user1's verification back. That it
    // still reads Never after OK proves the untouched (None) was not taken as a change of profile.
    setChecked(dialog, IDC_PREFERENCES_RESET, true);
    press(dialog, IDOK);
  });
  command(IDM_PREFERENCES);
  EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  ASSERT_TRUE(pumpUntil(30000, [] { return runningWorkKind() == 0; }));
  EXPECT_STREQ(programStore()->cacheDirectory(), sample.c_str());
  EXPECT_EQ(findDocument(programStore()->cacheRoot, "http://www.quorv.com/"), marked);
  EXPECT_EQ(std::string(runCacheDirectory()), sample);
  EXPECT_EQ(programValue("UserProfile"), stored("user1"));
  // OK wrote neither an empty profile name nor the run's directory over the stored settings.
  EXPECT_EQ(programValue("Cache"), "<absent>");
  EXPECT_EQ(readCheckFrequency("user1"), CheckNever);
  EXPECT_EQ(programSettings().optionFlags, before | kOfflineFlags);

  // Choosing the stored profile ends the run's directory: the profile's
  // cache is loaded, and its verification, being the same profile's, is not
  // put back.
  recorder.driveDialogsWith([&](HWND dialog) {
    EXPECT_EQ(comboEntries(GetDlgItem(dialog, IDC_PREFERENCES_PROFILE)),
              (Texts{"(None)", "(Current)", "user1", "Work"}));
    // Position 2 is user1, the profile already stored; what changes is the directory, from the
    // run's to the profile's.
    chooseEntry(dialog, IDC_PREFERENCES_PROFILE, 2);
    EXPECT_EQ(controlText(dialog, IDC_PREFERENCES_CACHE), basic);
    EXPECT_FALSE(isEnabled(dialog, IDC_PREFERENCES_CACHE));
    press(dialog, IDOK);
  });
  command(IDM_PREFERENCES);
  EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_PREFERENCES));
  ASSERT_TRUE(pumpUntil(30000, [] { return runningWorkKind() == 0; }));
  EXPECT_EQ(std::string(runCacheDirectory()), "");
  EXPECT_STREQ(programStore()->cacheDirectory(), basic.c_str());
  EXPECT_EQ(programValue("UserProfile"), stored("user1"));
  EXPECT_EQ(programValue("Cache"), "<absent>");
  // The reset option is still on from the first OK, so Never stays only because the old and the
  // new profile are the same.
  EXPECT_EQ(readCheckFrequency("user1"), CheckNever);
  EXPECT_TRUE(messages().empty());
  // Puts the profile's verification back while the store it belongs to still exists.
  resetOfflineSetting(programStore());
}

}  // namespace
