// The built zevo.hlp in Wine's Windows Help viewer, started by the
// program's own requests: the contents, and the topic of every context
// number of the dialogs' help maps. The help files lie next to this test
// program, as they do next to ZEVO.EXE, with zevo-help-topics.txt, the
// title of each number's topic as the help map names it (written by the
// help build). The viewer runs in a process of its own; its topic text is
// read from its text window.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/help_system_win32.h"
#include "app/modal_calls_win32.h"
#include "desktop_input_lock_win32.h"
#include "dialog_help_maps_win32.h"
#include "main_window_fixture_win32.h"
#include "resource.h"
#include "test_paths.h"

namespace {

constexpr DWORD kViewerWaitMilliseconds = 15000;
constexpr char kContentsTitle[] = "Zevoscope Help";

HWND viewerWindow() { return FindWindowA("MS_WINHELP", nullptr); }

BOOL CALLBACK findTextWindow(HWND window, LPARAM found) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (strncmp(name, "RichEdit", 8) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The first line of the topic the viewer shows: the topic's title.
std::string shownTopicTitle() {
  HWND viewer = viewerWindow();
  if (!viewer) return "";
  HWND text = nullptr;
  EnumChildWindows(viewer, findTextWindow, reinterpret_cast<LPARAM>(&text));
  if (!text) return "";
  char buffer[8192] = "";
  SendMessageA(text, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  std::string all = buffer;
  return all.substr(0, all.find_first_of("\r\n"));
}

// Waits for the viewer to show the title; the last title seen.
std::string waitForTopic(const std::string& title) {
  std::string shown;
  pumpUntil(kViewerWaitMilliseconds, [&] {
    shown = shownTopicTitle();
    return shown == title;
  });
  return shown;
}

void closeViewer(HWND owner) {
  if (!viewerWindow()) return;
  quitHelp(owner);
  EXPECT_TRUE(pumpUntil(kViewerWaitMilliseconds, [] { return viewerWindow() == nullptr; }))
      << "the viewer did not close";
}

// context number -> title, from "context N<TAB>title" lines.
std::map<DWORD, std::string> expectedTitles() {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string path(program);
  path = path.substr(0, path.rfind('\\') + 1) + "zevo-help-topics.txt";
  std::istringstream lines(readTestFile(path));
  std::map<DWORD, std::string> titles;
  std::string line;
  while (std::getline(lines, line)) {
    size_t tab = line.find('\t');
    if (line.rfind("context ", 0) != 0 || tab == std::string::npos) continue;
    titles[static_cast<DWORD>(std::stoul(line.substr(8, tab - 8)))] = line.substr(tab + 1);
  }
  return titles;
}

// The program's help calls go to the real viewer; message boxes and the
// rest still to the recorder.
void bindTheRealWinHelp() {
  ModalCalls calls = modalCalls();
  calls.winHelp = WinHelpA;
  setModalCalls(&calls);
}

class WindowsHelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    initHelpFilePath();
    ASSERT_EQ(helpViewer(), HelpViewer::WinHelp);
    ASSERT_NE(strchr(helpFilePath(), '\\'), nullptr) << "zevo.hlp should lie next to the test program";
    bindTheRealWinHelp();
    owner =
        CreateWindowExA(0, "STATIC", "help owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    closeViewer(owner);
  }
  void TearDown() override {
    closeViewer(owner);
    DestroyWindow(owner);
  }

  DesktopInputLock desktopInput;  // the viewer takes the foreground
  ModalRecorder recorder;
  HWND owner = nullptr;
};

TEST_F(WindowsHelpViewer, TheContentsOpenAtTheTitlePage) {
  showHelpContents(owner);
  EXPECT_EQ(waitForTopic(kContentsTitle), kContentsTitle);
}

TEST_F(WindowsHelpViewer, EveryContextNumberOfTheHelpMapsOpensItsTopic) {
  std::map<DWORD, std::string> titles = expectedTitles();
  ASSERT_FALSE(titles.empty()) << "zevo-help-topics.txt is missing next to the test program";
  std::vector<DialogHelpPair> pairs = dialogHelpPairs();
  ASSERT_EQ(pairs.size(), kDialogHelpPairCount);
  for (const DialogHelpPair& pair : pairs) {
    auto expected = titles.find(pair.context);
    ASSERT_NE(expected, titles.end()) << "context " << pair.context << " of help map " << pair.map << " has no topic";
    showHelpContext(owner, pair.context);
    EXPECT_EQ(waitForTopic(expected->second), expected->second) << "context " << pair.context;
  }
}

// Help Topics in the main window's "?" menu.
class HelpTopicsCommand : public MainWindowTest {
 protected:
  void SetUp() override {
    initHelpFilePath();
    MainWindowTest::SetUp();
    bindTheRealWinHelp();
    closeViewer(window);
  }
  void TearDown() override {
    // The window's end releases the help file, which closes the viewer.
    MainWindowTest::TearDown();
    EXPECT_TRUE(pumpUntil(kViewerWaitMilliseconds, [] { return viewerWindow() == nullptr; }))
        << "the viewer stayed after the program ended";
    closeViewer(nullptr);
  }
};

TEST_F(HelpTopicsCommand, OpensTheViewerOnTheContents) {
  command(IDM_HELP_TOPICS);
  EXPECT_EQ(waitForTopic(kContentsTitle), kContentsTitle);
}

}  // namespace
