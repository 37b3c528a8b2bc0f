/*
 * Opens addresses from the main window and checks where they end up: with a running browser asked
 * over DDE, with a recording netscape.exe started from App Paths, or on the clipboard when too
 * long. Two settings are followed along the way: EnableAutodial, which is switched off for an
 * opening and put back later, and the browser's page-check setting, which the program offers to
 * change. The peer programs note what they were asked and which dialling value they saw, and the
 * tests compare these notes with the registry and the recorded message boxes. A peer or a
 * recording environment has to be set up before the opening it observes.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/autodial_win32.h"
#include "actions/browser_link_win32.h"
#include "actions/dde_client_win32.h"
#include "peer_programs_win32.h"
#include "profile/profile_discovery.h"
#include "toolkit/offline_setting_win32.h"
#include "views_fixture_win32.h"

namespace {

// Holds "Check Server", the page-check setting used when no profile is selected.
constexpr const char* kMainKey = "Software\\Netscape\\Netscape Navigator\\Main";
// A profile has a subkey here, whose DirRoot names the folder with its prefs.js.
constexpr const char* kUsersKey = "Software\\Netscape\\Netscape Navigator\\Users";
constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\netscape.exe";
constexpr const char* kHomeUrl = "http://www.quorv.example/";
constexpr const char* kPeerTitle = "Peer Navigator - [Quorv home]";

// The real main window over the item-commands fixture, with Netscape's
// DDE service to itself: no other test's peer may answer while one runs.
class BrowserLinkTest : public ViewsTest {
 protected:
  const char* cacheName() const override { return "item_commands"; }

  // The link is ended first, while the fixture's registry is still there, so that a pending
  // dialling value is put back into it. The tick period, timer starter and option flag outlive a
  // test object and would otherwise carry over into the next test in the same process.
  void TearDown() override {
    endBrowserLink();
    setAutodialTickPeriod(0);
    setAutodialTimerStarter(nullptr);
    programSettings().optionFlags &= ~settings_flags::kAdjustBrowserOptions;
    ViewsTest::TearDown();
  }

  std::string scratchPath(const char* name) const { return joinPath(scratchFolder(), name); }

  // The full path of the test's own copy of the key, for handing to peer programs, which run as
  // separate processes and report the dialling value they find there.
  std::string autodialKey() const { return registry.path() + "\\CurrentUser\\" + kInternetSettingsKey; }
  void setAutodial(DWORD value) {
    registry.setDword(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial", value);
  }
  // A four-byte value comes back as decimal text, so the bytes 01 00 00 00 give "1". Anything else
  // comes back as it was read: "<absent>", or the raw bytes of a value of another size.
  std::string autodial() const {
    std::string bytes = registry.value(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial");
    if (bytes == "<absent>" || bytes.size() != 4) return bytes;
    return std::to_string(*reinterpret_cast<const DWORD*>(bytes.data()));
  }
  // As the tests below read it back, 0 is once per session, 1 is every time and 2 is never. With 2
  // there is nothing to change, so tests about other matters set it to keep the question away.
  void setCheckServer(DWORD value) { registry.setDword(RegistryRoot::CurrentUser, kMainKey, "Check Server", value); }

  // The recording netscape.exe, in a folder with spaces, registered under
  // App Paths as Netscape's setup registers it.
  std::string installBrowser() {
    std::string folder = scratchPath("Netscape Navigator");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string program = joinPath(folder, "netscape.exe");
    EXPECT_TRUE(copyTestFile(peerProgram("netscape\\netscape.exe"), program));
    // The empty name is the key's default value, where App Paths keeps the full path of a program.
    registry.setString(RegistryRoot::LocalMachine, kAppPathsKey, "", program.c_str());
    return program;
  }

  std::vector<std::string> questions() const {
    std::vector<std::string> texts;
    for (const RecordedCall& call : recorder.callsOf("messageBox")) texts.push_back(call.text);
    return texts;
  }
  // Loads the text from the running program's own string table, so expectations follow the
  // resource instead of repeating its wording.
  static std::string questionStart(MessageCode code) {
    char text[512];
    LoadStringA(GetModuleHandleA(nullptr), messageStringId(code), text, sizeof text);
    return text;
  }

  // Opens the home page in the recording browser; the dialling setting it
  // found when it started.
  std::vector<std::string> openAndRecordDialling() {
    std::string record = scratchPath("browser.txt");
    // Made before the opening, so that the started program learns where to write its record and
    // which key to read.
    StandInEnvironment environment(record, autodialKey());
    EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess);
    return valuesOf(waitForStandInRecord(record, 10000), "autodial");
  }

  // Sends the main window the notification a list view sends its parent on a double click.
  // SendMessageA returns after the window has handled it, so callers can check the results at
  // once.
  void doubleClickItem(int item) {
    setSelected(item, true);
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = list();
    click.hdr.idFrom = kDocumentListId;
    click.hdr.code = NM_DBLCLK;
    click.iItem = item;
    SetFocus(list());
    SendMessageA(window, WM_NOTIFY, kDocumentListId, reinterpret_cast<LPARAM>(&click));
  }

  // Google Test makes a new fixture object for each test, so the lock is taken before SetUp and
  // let go after TearDown.
  SharedResourceLock dde_{kNetscapeDdeLock};
};

// Dialling starts at 1 so that switching it off can be seen: the peer reports 0 right after the
// opening request, and the registry still holds 0 when the double click returns, with the
// countdown at its full length.
TEST_F(BrowserLinkTest, ADoubleClickSendsTheUrlToTheRunningBrowserAndBringsItsWindowForward) {
  setCheckServer(2);
  setAutodial(1);
  DdePeer peer(scratchPath("dde.txt"), kPeerTitle, "--autodial-key \"" + autodialKey() + "\"");
  ASSERT_TRUE(peer.ready());
  selectDomain("www.quorv.example");
  int home = indexOfUrl(kHomeUrl);
  ASSERT_GE(home, 0);
  SetForegroundWindow(window);
  // Were the peer's window in front already, the check at the end would pass without any
  // activation.
  ASSERT_NE(GetForegroundWindow(), peer.window());

  doubleClickItem(home);

  // One conversation per request: the probe, the opening, the activation
  // of the window the browser named, and the question for its title.
  EXPECT_EQ(peer.events(), (std::vector<std::string>{
                               "connect\tWWW_Version",
                               "connect\tWWW_OpenURL",
                               "request\tWWW_OpenURL\t\"http://www.quorv.example/\",,0xFFFFFFFF,0,,,",
                               "autodial\t0",
                               "connect\tWWW_Activate",
                               "request\tWWW_Activate\tab12cd,0x0",
                               "connect\tWWW_GetWindowInfo",
                               "request\tWWW_GetWindowInfo\tab12cd",
                           }));
  EXPECT_EQ(GetForegroundWindow(), peer.window());
  EXPECT_TRUE(recorder.calls().empty());
  EXPECT_EQ(autodial(), "0");
  EXPECT_TRUE(isAutodialRestorePending());
  EXPECT_EQ(autodialCountdown(), kAutodialRestoreTicks);
}

// Covers a browser that accepts the address but names no window, and one that answers the probe
// but takes no conversation for opening. The first counts as a success and leaves dialling to the
// countdown; the second is a failure and puts it back at once.
TEST_F(BrowserLinkTest, RepliesWithoutAWindowOrWithoutAConversationOpenNoWindow) {
  setCheckServer(2);
  setAutodial(1);
  {
    DdePeer peer(scratchPath("dde.txt"), kPeerTitle, "--no-window-id");
    ASSERT_TRUE(peer.ready());
    EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess);
    std::vector<std::string> events = peer.events();
    // The probe, the opening conversation, its request and the dialling report: no activation
    // follows. The report says "absent" because this peer was given no key to look in.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back(), "autodial\tabsent");
    EXPECT_TRUE(isAutodialRestorePending());
  }
  // Puts dialling back to 1 without waiting for the countdown, so the second half starts from the
  // same state as the first.
  endBrowserLink();
  EXPECT_EQ(autodial(), "1");
  {
    // A browser that takes no documents: message 788, dialling back at
    // once, and the browser is not started (that would give 787).
    DdePeer peer(scratchPath("dde.txt"), kPeerTitle, "--refuse-open-url");
    ASSERT_TRUE(peer.ready());
    EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kBrowserDdeFailed);
    EXPECT_EQ(peer.events(), (std::vector<std::string>{"connect\tWWW_Version"}));
    EXPECT_EQ(autodial(), "1");
    EXPECT_FALSE(isAutodialRestorePending());
  }
}

// Checks both the raw command line and the arguments the started program split it into, since a
// quoting mistake may show in just one of them.
TEST_F(BrowserLinkTest, WithoutARunningBrowserItIsStartedWithTheProfileAndTheUrlAsOneArgument) {
  std::string program = installBrowser();
  setCheckServer(2);
  const std::string marked = std::string(1, kCurrentUserMarker) + "user one";
  // An address that looks like a profile switch and holds quotes, a space and a backslash before a
  // quote. It must arrive as one argument: each quote gets a backslash, and the backslash before a
  // quote is doubled, so \" becomes \\\" on the command line.
  const std::string awkward = "-P\"other\" http://h.example/a b\\\"c.html";
  struct Case {
    std::string selection;
    std::string url;
    std::vector<std::string> arguments;
    std::string commandLine;
  } cases[] = {
      {"", kHomeUrl, {kHomeUrl}, "\"" + program + "\" \"" + kHomeUrl + "\""},
      {marked, kHomeUrl, {"-Puser one", kHomeUrl}, "\"" + program + "\" -P\"user one\" \"" + kHomeUrl + "\""},
      {"", awkward, {awkward}, "\"" + program + "\" \"-P\\\"other\\\" http://h.example/a b\\\\\\\"c.html\""},
  };
  // The profile form reads the setting from a profile that is not there:
  // the user is told once that it cannot be changed.
  recorder.answerWith(IDNO);
  for (const Case& c : cases) {
    store().setProfile(c.selection.c_str());
    std::string record = scratchPath("browser.txt");
    StandInEnvironment environment(record, autodialKey());
    EXPECT_EQ(openInBrowser(&store(), c.url.c_str(), true), kSuccess) << c.url;
    StandInRecord started = waitForStandInRecord(record, 10000);
    EXPECT_EQ(valuesOf(started, "commandline"), std::vector<std::string>{c.commandLine});
    EXPECT_EQ(valuesOf(started, "argument"), c.arguments) << c.url;
  }
  // Three openings, one message: the two cases without a profile find the setting at 2 and have
  // nothing to ask.
  EXPECT_EQ(questions().size(), 1u);
}

// The recording browser tells whether the program went as far as starting
// it.
TEST_F(BrowserLinkTest, TheOfferToChangeTheSettingBeforeStartingIsMadeUntilAnswered) {
  installBrowser();
  std::string record = scratchPath("browser.txt");
  // One opening: the answer waiting for a question, whether the browser starts, the questions
  // asked in this case up to now, and the setting afterwards. An answer may go unused, as IDYES
  // does in the third step of the first case: No was already given, so the count stays at 2 and
  // the setting at every time.
  struct Step {
    int answer;
    bool started;
    size_t questionsSoFar;
    CheckFrequency setting;
  };
  struct Case {
    const char* name;
    bool adjustWithoutAsking;
    std::vector<Step> steps;
  } cases[] = {
      {"cancel, then no",
       false,
       {{IDCANCEL, false, 1, CheckEveryTime}, {IDNO, true, 2, CheckEveryTime}, {IDYES, true, 2, CheckEveryTime}}},
      {"yes", false, {{IDYES, true, 1, CheckNever}, {IDCANCEL, true, 1, CheckNever}}},
      {"Preferences", true, {{IDCANCEL, true, 0, CheckNever}}},
  };
  for (const Case& c : cases) {
    // A recorder of its own starts the count of questions at zero for each case.
    ModalRecorder answers;
    setCheckServer(1);
    store().offlinePromptAnswered = 0;
    // A setting saved by the case before would be kept by the next adjustment, so it is forgotten
    // here.
    store().savedCheckFrequency = CheckUnknown;
    if (c.adjustWithoutAsking) programSettings().optionFlags |= settings_flags::kAdjustBrowserOptions;
    for (const Step& step : c.steps) {
      answers.answerWith(step.answer);
      // A record left by the step before would pass for a start of the browser in this one.
      DeleteFileA(record.c_str());
      StandInEnvironment environment(record, autodialKey());
      EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess) << c.name;
      // When no start is expected the wait has to run out, so it is kept short. Cancel still
      // returns success: the browser simply is not started.
      EXPECT_EQ(waitForStandInRecord(record, step.started ? 10000 : 300).empty(), !step.started) << c.name;
      EXPECT_EQ(answers.calls().size(), step.questionsSoFar) << c.name;
      EXPECT_EQ(readCheckFrequency(""), step.setting) << c.name;
    }
    programSettings().optionFlags &= ~settings_flags::kAdjustBrowserOptions;
    ASSERT_FALSE(answers.calls().empty() && !c.adjustWithoutAsking);
    // The case that adjusts without asking has no first question to look at.
    if (answers.calls().empty()) continue;
    EXPECT_EQ(answers.calls()[0].text, questionStart(kOfflineChangeNow)) << c.name;
    EXPECT_EQ(answers.calls()[0].style, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(answers.calls()[0].window, window);
  }
}

// The option to adjust without asking is on, yet it does not apply to a running browser: the user
// is asked to make the change by hand. Cancel stops the opening after the probe and leaves the
// question open, so it comes again; OK lets the opening through and settles it for the third one.
TEST_F(BrowserLinkTest, ARunningBrowserIsOnlyWarnedAboutOnceAndItsSettingIsLeftAlone) {
  setCheckServer(1);
  programSettings().optionFlags |= settings_flags::kAdjustBrowserOptions;
  DdePeer peer(scratchPath("dde.txt"), kPeerTitle);
  ASSERT_TRUE(peer.ready());

  recorder.answerWith(IDCANCEL);
  EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess);
  EXPECT_EQ(peer.events(), (std::vector<std::string>{"connect\tWWW_Version"}));
  recorder.answerWith(IDOK);
  EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess);
  EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess);

  EXPECT_EQ(questions(),
            (std::vector<std::string>{questionStart(kOfflineChangeByHand), questionStart(kOfflineChangeByHand)}));
  EXPECT_EQ(recorder.calls()[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
  int openings = 0;
  // Adds one for each event that begins with the opening request.
  for (const std::string& event : peer.events()) openings += event.rfind("request\tWWW_OpenURL", 0) == 0;
  EXPECT_EQ(openings, 2);
  EXPECT_EQ(readCheckFrequency(""), CheckEveryTime);
}

TEST_F(BrowserLinkTest, DiallingIsOffWhileOpeningAndBackAfterTheCountdownAFailureOrTheEnd) {
  std::string program = installBrowser();
  setCheckServer(2);
  // Short ticks let the whole countdown run within the test.
  setAutodialTickPeriod(5);

  setAutodial(1);
  EXPECT_EQ(openAndRecordDialling(), std::vector<std::string>{"0"});
  EXPECT_EQ(autodialCountdown(), kAutodialRestoreTicks);
  // A second opening within the countdown starts it again and keeps the
  // value saved by the first.
  ASSERT_TRUE(pumpUntil(5000, [] { return autodialCountdown() < kAutodialRestoreTicks - 2; }));
  EXPECT_EQ(openAndRecordDialling(), std::vector<std::string>{"0"});
  EXPECT_EQ(autodialCountdown(), kAutodialRestoreTicks);
  ASSERT_TRUE(pumpUntil(5000, [] { return autodialCountdown() == 0; }));
  // At zero the value is still off; it comes back on a later tick. That it comes back as 1 shows
  // that the second opening did not save the 0 written by the first.
  EXPECT_EQ(autodial(), "0");
  ASSERT_TRUE(pumpUntil(5000, [] { return !isAutodialRestorePending(); }));
  EXPECT_EQ(autodial(), "1");

  // The program's end puts it back at once.
  EXPECT_EQ(openAndRecordDialling(), std::vector<std::string>{"0"});
  endBrowserLink();
  EXPECT_EQ(autodial(), "1");
  EXPECT_FALSE(isAutodialRestorePending());

  // A failed start puts it back at once.
  DeleteFileA(program.c_str());
  EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kBrowserLaunchFailed);
  EXPECT_EQ(autodial(), "1");
  EXPECT_FALSE(isAutodialRestorePending());
}

TEST_F(BrowserLinkTest, DiallingThatIsOffAbsentOrOfAnotherSizeIsNeverWritten) {
  installBrowser();
  setCheckServer(2);
  // The first four bytes would read as 1, so code that ignored the length would take dialling to
  // be on.
  const BYTE eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    DWORD type;
    const BYTE* bytes;
    DWORD length;
    std::string recorded;
  } cases[] = {
      {"absent", REG_NONE, nullptr, 0, "absent"},
      {"off", REG_DWORD, reinterpret_cast<const BYTE*>("\0\0\0\0"), 4, "0"},
      {"eight bytes", REG_BINARY, eight, 8, "bytes 8"},
  };
  for (const Case& c : cases) {
    if (c.bytes) {
      registry.setBytes(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial", c.type, c.bytes, c.length);
    }
    std::string before = registry.value(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial");
    std::string record = scratchPath("browser.txt");
    StandInEnvironment environment(record, autodialKey());
    EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess);
    EXPECT_EQ(valuesOf(waitForStandInRecord(record, 10000), "autodial"), std::vector<std::string>{c.recorded})
        << c.name;
    EXPECT_FALSE(isAutodialRestorePending()) << c.name;
    endBrowserLink();
    DWORD type = REG_NONE;
    EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, kInternetSettingsKey, "EnableAutodial", &type), before)
        << c.name;
    if (c.bytes) {
      // The same bytes written back under another type would pass the comparison above, so the
      // type is compared too.
      EXPECT_EQ(type, c.type) << c.name;
    }
  }
}

// Adjusting saves the current setting and writes "never"; resetting puts the saved one back,
// provided the setting is still what adjusting wrote. In the first round 1 becomes 2 and then 1
// again, although adjusting ran twice: saving the 2 the second time would have lost the user's own
// setting.
TEST_F(BrowserLinkTest, TheSettingComesBackAtTheEndUnlessTheUserChangedIt) {
  // The registry form: "Check Server" 1 is every time.
  setCheckServer(1);
  adjustOfflineSetting(&store());
  // Set by hand, so that the reset can be seen clearing it.
  store().offlinePromptAnswered = 1;
  EXPECT_EQ(readCheckFrequency(""), CheckNever);
  adjustOfflineSetting(&store());  // the first saved setting stays saved
  resetOfflineSetting(&store());
  EXPECT_EQ(readCheckFrequency(""), CheckEveryTime);
  EXPECT_EQ(store().offlinePromptAnswered, 0);
  EXPECT_EQ(store().savedCheckFrequency, CheckUnknown);

  // Changed by the user in the meantime: left alone.
  adjustOfflineSetting(&store());
  setCheckServer(0);
  resetOfflineSetting(&store());
  EXPECT_EQ(readCheckFrequency(""), CheckOncePerSession);

  // Nothing saved: nothing happens, the question stays answered.
  store().offlinePromptAnswered = 1;
  setCheckServer(2);
  resetOfflineSetting(&store());
  EXPECT_EQ(store().offlinePromptAnswered, 1);
  EXPECT_EQ(readCheckFrequency(""), CheckNever);

  // The profile form: prefs.js gets its old digit back, byte for byte.
  std::string root = scratchPath("profile");
  CreateDirectoryA(root.c_str(), nullptr);
  std::string original = readTestFile(joinPath(testDataPath("prefs"), "present_crlf.js"));
  std::string prefs = joinPath(root, "prefs.js");
  ASSERT_TRUE(writeTestFile(prefs, original));
  registry.setString(RegistryRoot::LocalMachine, (std::string(kUsersKey) + "\\user1").c_str(), "DirRoot", root.c_str());
  store().setProfile("user1");
  adjustOfflineSetting(&store());
  EXPECT_EQ(readCheckFrequency("user1"), CheckNever);
  // Shows that the file really was changed; without it, the comparison after the reset would pass
  // even if nothing had been written.
  EXPECT_NE(readTestFile(prefs), original);
  resetOfflineSetting(&store());
  EXPECT_EQ(readTestFile(prefs), original);
}

// Takes the place of the call that starts the countdown's timer and returns zero, which is how
// SetTimer reports failure.
UINT_PTR timerThatFails(UINT, TIMERPROC) { return 0; }

// A session may end within the countdown, before the message loop ends,
// and a countdown may never start: neither leaves dialling off.
TEST_F(BrowserLinkTest, DiallingComesBackWhenTheSessionEndsOrTheCountdownCannotStart) {
  installBrowser();
  setCheckServer(2);
  setAutodial(1);
  EXPECT_EQ(openAndRecordDialling(), std::vector<std::string>{"0"});
  ASSERT_TRUE(isAutodialRestorePending());
  // A logoff that another program cancels ends nothing.
  SendMessageA(window, WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(autodial(), "0");
  EXPECT_TRUE(isAutodialRestorePending());
  SendMessageA(window, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(autodial(), "1");
  EXPECT_FALSE(isAutodialRestorePending());

  // Restored at once, perhaps before the browser reads it.
  setAutodialTimerStarter(timerThatFails);
  openAndRecordDialling();
  EXPECT_EQ(autodial(), "1");
  EXPECT_FALSE(isAutodialRestorePending());
}

// A browser whose window has no title: no other untitled window of the
// desktop comes forward in its place.
TEST_F(BrowserLinkTest, AnEmptyWindowTitleBringsNoWindowForward) {
  setCheckServer(2);
  // A visible top-level window with an empty title, which a search by the browser's empty title
  // could find.
  HWND untitled = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(untitled, nullptr);
  DdePeer peer(scratchPath("dde.txt"), "");
  ASSERT_TRUE(peer.ready());
  selectDomain("www.quorv.example");
  int home = indexOfUrl(kHomeUrl);
  ASSERT_GE(home, 0);
  SetForegroundWindow(window);
  ASSERT_EQ(GetForegroundWindow(), window);

  doubleClickItem(home);

  std::vector<std::string> events = peer.events();
  ASSERT_FALSE(events.empty());
  // The exchange went on to the question for the title, so the main window stays in front because
  // of the empty answer and not because the opening broke off early.
  EXPECT_EQ(events.back(), "request\tWWW_GetWindowInfo\tab12cd");
  EXPECT_EQ(GetForegroundWindow(), window);
  DestroyWindow(untitled);
}

// No browser, no question; a setting that is not there or cannot be
// written is named once, and the browser starts all the same.
TEST_F(BrowserLinkTest, TheSettingIsOfferedOnlyWithABrowserAndASettingToChange) {
  std::string record = scratchPath("browser.txt");
  std::string profile = scratchPath("profile");
  CreateDirectoryA(profile.c_str(), nullptr);
  std::string prefs = joinPath(profile, "prefs.js");
  ASSERT_TRUE(writeTestFile(prefs, readTestFile(joinPath(testDataPath("prefs"), "present_crlf.js"))));
  registry.setString(RegistryRoot::LocalMachine, (std::string(kUsersKey) + "\\user1").c_str(), "DirRoot",
                     profile.c_str());
  store().setProfile("user1");
  ASSERT_EQ(readCheckFrequency("user1"), CheckEveryTime);
  // The setting is at every time and could be changed, but with no browser to start the opening
  // fails before any question.
  EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kBrowserLaunchFailed);
  EXPECT_TRUE(questions().empty());

  installBrowser();
  // The first case needs the key to be missing, which is why "Check Server" is not set anywhere in
  // this test.
  ASSERT_FALSE(registry.hasKey(RegistryRoot::CurrentUser, kMainKey));
  struct Case {
    const char* name;
    const char* selection;
    bool readOnly;
    size_t questions;
  } cases[] = {
      {"no key", "", false, 1},
      {"read-only prefs.js", "user1", true, 2},
  };
  for (const Case& c : cases) {
    ModalRecorder answers;
    // Each case starts with nothing pending from the one before and with the question unanswered.
    endBrowserLink();
    store().setProfile(c.selection);
    store().offlinePromptAnswered = 0;
    SetFileAttributesA(prefs.c_str(), c.readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
    answers.answerWith(IDYES);
    for (int opening = 0; opening < 3; ++opening) {
      DeleteFileA(record.c_str());
      StandInEnvironment environment(record, autodialKey());
      EXPECT_EQ(openInBrowser(&store(), kHomeUrl, true), kSuccess) << c.name;
      EXPECT_FALSE(waitForStandInRecord(record, 10000).empty()) << c.name;
    }
    std::vector<std::string> expected = {questionStart(kOfflineSettingUnchangeable)};
    // With a read-only prefs.js the setting can be read, so the offer comes first; after Yes the
    // write fails and the second message follows. Without the key there is nothing to offer, only
    // that message. Three openings add no more.
    if (c.questions == 2) expected.insert(expected.begin(), questionStart(kOfflineChangeNow));
    std::vector<std::string> asked;
    for (const RecordedCall& call : answers.callsOf("messageBox")) asked.push_back(call.text);
    EXPECT_EQ(asked, expected) << c.name;
  }
  // Makes the file writable again, so that it can be replaced or deleted later.
  SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An item longer than a DDE string handle holds: the address waits on the
// clipboard, and the user is told so; the browser is asked nothing.
TEST_F(BrowserLinkTest, AnAddressTooLongForDdeGoesToTheClipboard) {
  // The clipboard is shared by the whole desktop, so another test using it at the same time could
  // replace the text.
  SharedResourceLock clipboard(kClipboardLock);
  setCheckServer(2);
  setAutodial(1);
  DdePeer peer(scratchPath("dde.txt"), kPeerTitle);
  ASSERT_TRUE(peer.ready());
  // The item is the quoted URL and 17 characters more.
  const std::string base = "http://www.quorv.example/search?q=";
  // 255 characters is the most a DDE string handle holds. Two quotes and the 17 characters after
  // them take 19, which leaves 236 for the address; one more letter is too long.
  std::string longest = base + std::string(255 - 19 - base.size(), 'a');
  std::string tooLong = longest + "b";
  ASSERT_EQ(longest.size(), 236u);

  EXPECT_EQ(openInBrowser(&store(), longest.c_str(), false), kSuccess);
  std::vector<std::string> events = peer.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[2], "request\tWWW_OpenURL\t\"" + longest + "\",,0xFFFFFFFF,0,,,");
  // Puts dialling back to 1, so the checks at the end tell that the refused address neither left
  // it off nor started a countdown.
  endBrowserLink();

  EXPECT_EQ(openInBrowser(&store(), tooLong.c_str(), false), kAddressTooLongCopied);
  // Read by another process, as a user pasting into the browser would need it.
  EXPECT_EQ(clipboardTextOfOtherProcess(scratchFolder()), tooLong);
  EXPECT_EQ(peer.events().size(), events.size() + 1) << "only the probe for a running browser";
  EXPECT_EQ(autodial(), "1");
  EXPECT_FALSE(isAutodialRestorePending());
}

}  // namespace
