/*
 * Checks that window placement, column widths and options survive in the registry, and that a list
 * written to an INI file can be read back. The settings tests work on the one process-wide
 * settings object and a startup-complete flag, while a RegistrySandbox stands in for the registry
 * roots. Saving stores nothing until that flag is set, so tests set it just before a save and
 * clear it afterwards. For a true restart, one test runs this same executable twice as a child,
 * first to save and then to load, and judges each run by its exit code.
 */
#include "app/settings_win32.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/settings_registry_win32.h"
#include "cache/ini_list.h"
#include "registry_sandbox_win32.h"
#include "test_window_class_win32.h"

namespace {

using namespace settings_flags;

constexpr const char* kChildVariable = "ZEVO_SETTINGS_CHILD";
// The child's exit code when its part went well (0 would also be the code of
// a plain test run that did nothing).
constexpr int kChildDone = 77;

HWND createFrame(const char* className = "STATIC") {
  return CreateWindowExA(0, className, "frame", WS_OVERLAPPEDWINDOW, 30, 40, 500, 300, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HWND createDocumentList(HWND parent, const std::vector<int>& widths) {
  HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 400, 200, parent, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // The index is also the column's position, so widths[i] ends up as the width of column i, which
  // the saving tests later expect in columnWidths[i].
  for (size_t i = 0; i < widths.size(); ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = widths[i];
    column.pszText = const_cast<char*>("c");
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

// A value that does not exist comes back as the text "<absent>", so a test can tell it from an
// empty one.
std::string configurationOf(const RegistrySandbox& registry, DWORD* type = nullptr) {
  return registry.value(RegistryRoot::CurrentUser, kProgramKey, "Configuration", type);
}

// The length is chosen apart from the encoded size so that a test can cut a value short or make it
// too long. The zeroed buffer covers lengths up to 100; a length of 84 stores the 80 encoded bytes
// and four zeros.
void storeConfiguration(RegistrySandbox& registry, DWORD type, const Settings& settings, DWORD length) {
  uint8_t bytes[100] = {};
  encodeSettings(settings, bytes);
  registry.setBytes(RegistryRoot::CurrentUser, kProgramKey, "Configuration", type, bytes, length);
}

// The second run of the two-process test: the parent starts this program
// again with ZEVO_SETTINGS_CHILD = "<save|load>|<sandbox path>", and the
// child does its part before the tests would start.
int runSettingsChild(const std::string& request) {
  // Only the first bar splits the request: "save|Software\X" gives the mode "save" and the path
  // "Software\X".
  size_t bar = request.find('|');
  std::string mode = request.substr(0, bar);
  std::string path = request.substr(bar + 1);
  HKEY currentUser = nullptr, localMachine = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, (path + "\\CurrentUser").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &currentUser, nullptr);
  RegCreateKeyExA(HKEY_CURRENT_USER, (path + "\\LocalMachine").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &localMachine, nullptr);
  // Each failure has its own exit code, so the parent's failed comparison shows what went wrong: 2
  // for the sandbox keys, 10 to 14 for the group of settings that differs.
  if (!currentUser || !localMachine) return 2;
  // The roots must be redirected before the load, because this process has no RegistrySandbox of
  // its own to do it.
  setRegistryRoots(currentUser, localMachine);
  loadSettings();
  Settings& settings = programSettings();
  if (mode == "save") {
    InitCommonControls();
    HWND frame = createFrame();
    HWND list = createDocumentList(frame, {111, 122, 133, 144, 155, 166});
    // Moves the frame away from the 30, 40, 500, 300 it was created with, so the values the
    // loading child checks can only come from the placement at the time of the save.
    SetWindowPos(frame, nullptr, 40, 50, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
    settings.documentSortKey = -4;
    settings.optionFlags &= ~kShowToolbar;
    // Without this saveSettings would store nothing, and the loading child would find only
    // defaults.
    setStartupComplete(true);
    saveSettings(frame, list, nullptr);
    DestroyWindow(frame);
    return kChildDone;
  }
  const int32_t widths[6] = {111, 122, 133, 144, 155, 166};
  if (settings.windowLeft != 40 || settings.windowTop != 50) return 10;
  if (settings.windowWidth != 640 || settings.windowHeight != 480) return 11;
  if (memcmp(settings.columnWidths, widths, sizeof widths) != 0) return 12;
  if (settings.documentSortKey != -4) return 13;
  if (settings.optionFlags != (defaultSettings().optionFlags & ~kShowToolbar)) return 14;
  return kChildDone;
}

// The initializer of this constant runs before main, so a child ends in ExitProcess without
// reaching the test runner. In an ordinary run the variable is missing, the length is 0 and
// start-up goes on. A value too long for the buffer gives a length of at least 600 and is ignored
// too.
[[maybe_unused]] const bool settingsChildRan = [] {
  char request[600];
  DWORD length = GetEnvironmentVariableA(kChildVariable, request, sizeof request);
  if (length > 0 && length < sizeof request) ExitProcess(static_cast<UINT>(runSettingsChild(request)));
  return false;
}();

DWORD runChild(const std::string& request) {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  // The filter excludes every test. A child that did not take up its request would therefore run
  // nothing and exit with 0, not kChildDone, instead of starting children of its own.
  std::string commandLine = "\"" + std::string(program) + "\" --gtest_filter=-*";
  // The child inherits this process's environment, so the variable has to be set before
  // CreateProcessA. It is removed right after, whether or not the start succeeded.
  SetEnvironmentVariableA(kChildVariable, request.c_str());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  BOOL started =
      CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableA(kChildVariable, nullptr);
  if (!started) return 1000;
  // If the minute runs out, GetExitCodeProcess reports STILL_ACTIVE (259), which fails the
  // caller's comparison just as 1000 (not started) and 1001 (no code obtained) do.
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1001;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace

TEST(SettingsWin32, WrittenByOneRunAndReadBackByTheNext) {
  // The sandbox has to outlive both children: the second reads the key that the first one wrote
  // under registry.path().
  RegistrySandbox registry;
  EXPECT_EQ(runChild("save|" + registry.path()), static_cast<DWORD>(kChildDone));
  DWORD type = 0;
  EXPECT_EQ(configurationOf(registry, &type).size(), 80u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(runChild("load|" + registry.path()), static_cast<DWORD>(kChildDone));
}

TEST(SettingsWin32, LoadAcceptsOnlyTheKnownLayouts) {
  Settings stored = defaultSettings();
  stored.windowLeft = 12;
  stored.optionFlags = 0x01000000 | 0x04000000 | kLegacyHierarchicalSort;
  stored.saveOptions = 0x07;
  stored.domainSortMode = -2;
  // Lengths 80, 76 and 72 are accepted, and windowLeft loads as 12 from each. The shorter ones do
  // not yield all the stored values: 76 bytes give a domainSortMode of 1, neither the stored -2
  // nor the default 0, and 72 bytes give saveOptions 0x01 instead of 0x07. A wrong type or another
  // length gives the defaults.
  struct Case {
    DWORD type;
    DWORD length;
    int32_t windowLeft;
    uint32_t saveOptions;
    int32_t domainSortMode;
  } cases[] = {
      {REG_BINARY, 80, 12, 0x07, -2},
      {REG_BINARY, 76, 12, 0x07, 1},
      {REG_BINARY, 72, 12, 0x01, 0},
      {REG_SZ, 80, kUseDefaultPosition, 0x3F, 0},
      {REG_BINARY, 84, kUseDefaultPosition, 0x3F, 0},
      {REG_BINARY, 40, kUseDefaultPosition, 0x3F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.length);
    RegistrySandbox registry;
    storeConfiguration(registry, c.type, stored, c.length);
    // A leftover that no case expects: it shows that a rejected value resets the settings to
    // defaults rather than leaving the old ones in memory.
    programSettings().windowLeft = 999;
    loadSettings();
    EXPECT_EQ(programSettings().windowLeft, c.windowLeft);
    EXPECT_EQ(programSettings().saveOptions, c.saveOptions);
    EXPECT_EQ(programSettings().domainSortMode, c.domainSortMode);
  }
  // With no value stored at all, the whole structure must equal the defaults, whatever the last
  // case left behind.
  RegistrySandbox empty;
  loadSettings();
  Settings defaults = defaultSettings();
  EXPECT_EQ(memcmp(&programSettings(), &defaults, sizeof defaults), 0);
}

namespace {
// The hooks are plain functions and cannot capture a test's locals, so they log here. The order of
// entries is the order of calls, and a test clears the log before each part it checks.
std::vector<std::string> hookCalls;
void recordHiddenLists(void*) { hookCalls.push_back("hidden"); }
void recordReset(void*) { hookCalls.push_back("reset"); }
}  // namespace

TEST(SettingsWin32, SavingWaitsForStartupAndRunsTheStoreSteps) {
  InitCommonControls();
  RegistrySandbox registry;
  loadSettings();
  HWND frame = createFrame();
  HWND list = createDocumentList(frame, {101, 102, 103});
  SettingsSaveHooks hooks = {recordHiddenLists, recordReset, nullptr};
  hookCalls.clear();
  // Until start-up is complete a save must neither write the value nor call a hook.
  setStartupComplete(false);
  saveSettings(frame, list, &hooks);
  EXPECT_EQ(configurationOf(registry), "<absent>");
  EXPECT_TRUE(hookCalls.empty());

  setStartupComplete(true);
  saveSettings(frame, list, &hooks);
  EXPECT_EQ(hookCalls, (std::vector<std::string>{"hidden", "reset"}));
  EXPECT_EQ(programSettings().windowLeft, 30);
  EXPECT_EQ(programSettings().windowHeight, 300);
  // Columns the list has take its widths; the others keep theirs.
  const int32_t widths[6] = {101, 102, 103, 80, 50, 80};
  EXPECT_EQ(memcmp(programSettings().columnWidths, widths, sizeof widths), 0);
  std::string stored = configurationOf(registry);
  ASSERT_EQ(stored.size(), 80u);
  // The stored value is byte for byte the structure in memory, so a change to the layout of
  // Settings also changes what is stored.
  EXPECT_EQ(memcmp(stored.data(), &programSettings(), 80), 0);

  hookCalls.clear();
  // The reset hook depends on this flag, which the defaults loaded from the empty sandbox have
  // set; the hidden-list hook runs either way.
  programSettings().optionFlags &= ~kResetBrowserOptions;
  saveSettings(frame, list, &hooks);
  EXPECT_EQ(hookCalls, (std::vector<std::string>{"hidden"}));
  setStartupComplete(false);
  DestroyWindow(frame);
}

TEST(SettingsWin32, MinimizedWindowIsSavedRestoredAndNotMaximized) {
  RegistrySandbox registry;
  loadSettings();
  HWND frame = createFrame();
  // Maximizing first makes this the harder case: the minimized window would come back maximized,
  // yet the flag must stay clear and the saved rectangle must be the normal one from createFrame.
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  ShowWindow(frame, SW_MINIMIZE);
  setStartupComplete(true);
  saveSettings(frame, nullptr, nullptr);
  setStartupComplete(false);
  EXPECT_FALSE(programSettings().optionFlags & kMaximized);
  EXPECT_EQ(programSettings().windowLeft, 30);
  EXPECT_EQ(programSettings().windowTop, 40);
  EXPECT_EQ(programSettings().windowWidth, 500);
  EXPECT_EQ(programSettings().windowHeight, 300);

  ShowWindow(frame, SW_SHOWMAXIMIZED);
  setStartupComplete(true);
  saveSettings(frame, nullptr, nullptr);
  setStartupComplete(false);
  // Now the flag is set, but the width is still the normal 500 and not that of the maximized
  // window.
  EXPECT_TRUE(programSettings().optionFlags & kMaximized);
  EXPECT_EQ(programSettings().windowWidth, 500);
  DestroyWindow(frame);
}

TEST(SettingsWin32, StoredPlacementIsAppliedOnlyWhenUsable) {
  HWND frame = createFrame();
  Settings settings = defaultSettings();
  // The default settings hold no usable position, so the window is left alone.
  EXPECT_FALSE(applyStoredPlacement(frame, settings));
  settings.windowLeft = 70;
  settings.windowTop = 80;
  settings.windowWidth = 420;
  settings.windowHeight = 260;
  EXPECT_TRUE(applyStoredPlacement(frame, settings));
  RECT rect;
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.left, 70);
  EXPECT_EQ(rect.top, 80);
  EXPECT_EQ(rect.right - rect.left, 420);
  // One pixel wider than the screen is already refused. The width then goes back to 420, so that
  // the next refusal can only be due to the left edge lying beyond the screen.
  settings.windowWidth = GetSystemMetrics(SM_CXSCREEN) + 1;
  EXPECT_FALSE(applyStoredPlacement(frame, settings));
  settings.windowWidth = 420;
  settings.windowLeft = GetSystemMetrics(SM_CXSCREEN) + 10;
  EXPECT_FALSE(applyStoredPlacement(frame, settings));
  // A refused placement must not move the window: it is still at the 70 applied before.
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.left, 70);

  DestroyWindow(frame);
}

TEST(SettingsWin32, AStoredMaximizedWindowComesBackMaximizedFromANormalStart) {
  struct Case {
    int show;
    bool maximized;
    int expected;
  };
  // SW_SHOWDEFAULT is what a program started without show flags gets.
  const Case cases[] = {
      {SW_SHOWNORMAL, true, SW_SHOWMAXIMIZED},        {SW_SHOWDEFAULT, true, SW_SHOWMAXIMIZED},
      {SW_SHOWMINNOACTIVE, true, SW_SHOWMINNOACTIVE}, {SW_SHOWMINIMIZED, true, SW_SHOWMINIMIZED},
      {SW_SHOWNORMAL, false, SW_SHOWNORMAL},          {SW_SHOWDEFAULT, false, SW_SHOWDEFAULT},
  };
  // The stored flag replaces only the two normal show commands. A request to start minimized wins
  // over it, and without the flag the command passes through unchanged.
  for (const Case& c : cases) {
    Settings settings = defaultSettings();
    if (c.maximized) settings.optionFlags |= kMaximized;
    EXPECT_EQ(startupShowCommand(c.show, settings), c.expected) << c.show << (c.maximized ? " maximized" : "");
  }
}

TEST(SettingsWin32, SecondInstanceOpensAtTheDefaultPlace) {
  // Another instance's window: the class name is all that is looked for.
  TestWindowClass otherInstance("QV_ZEVO", DefWindowProcA);
  ASSERT_TRUE(otherInstance.registered());
  HWND first = createFrame("QV_ZEVO");
  ASSERT_NE(first, nullptr);
  // Starts from defaults and then sets a placement, so that the return to kUseDefaultPosition can
  // be seen.
  programSettings() = defaultSettings();
  programSettings().optionFlags |= kMaximized;
  programSettings().windowLeft = 10;
  programSettings().windowWidth = 300;
  forgetPlacementIfAnotherInstanceRuns();
  EXPECT_FALSE(programSettings().optionFlags & kMaximized);
  EXPECT_EQ(programSettings().windowLeft, kUseDefaultPosition);
  EXPECT_EQ(programSettings().windowWidth, kUseDefaultPosition);
  // The window goes before otherInstance leaves scope, since Windows does not unregister a class
  // that still has windows.
  DestroyWindow(first);
}

TEST(IniListWin32, BareFileNameLandsInTheWindowsDirectory) {
  // The process id keeps the file apart from those of other test runs going on at the same time.
  std::string name = "ZEVO" + std::to_string(GetCurrentProcessId()) + ".INI";
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string path = std::string(windows) + "\\" + name;
  ItemArray list(nullptr, 10, 10, {false, true, false});
  list.addText("hidden.example");
  writeIniList(list, name.c_str(), "Hidden Hosts");
  char value[64];
  // Reading through the full path proves where the bare name was written; the first item is stored
  // under the key F0.
  GetPrivateProfileStringA("Hidden Hosts", "F0", "", value, sizeof value, path.c_str());
  EXPECT_STREQ(value, "hidden.example");
  ItemArray back(nullptr, 10, 10, {false, true, false});
  EXPECT_EQ(readIniList(&back, name.c_str(), "Hidden Hosts"), 0);
  EXPECT_EQ(back.count(), 1);
  DeleteFileA(path.c_str());
}
