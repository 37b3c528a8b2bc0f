#include "app/help_system_win32.h"

#include <htmlhelp.h>

#include <gtest/gtest.h>

#include <string>

#include "app/help_pages_win32.h"
#include "app/help_viewer_win32.h"
#include "dialog_help_maps_win32.h"
#include "modal_recorder_win32.h"
#include "resource.h"
#include "test_paths.h"

namespace {

// Each test chooses its own help files; the program's own choice comes
// back afterwards.
class HelpSystem : public ::testing::Test {
 protected:
  void SetUp() override { folder = makeScratchFolder() + "\\"; }
  void TearDown() override { initHelpFilePath(); }

  void place(const char* name) { ASSERT_TRUE(writeTestFile(folder + name, "help")); }

  ModalRecorder recorder;
  std::string folder;
};

TEST_F(HelpSystem, TheViewerAndTheFilesFollowWhatIsInstalled) {
  struct Case {
    bool winHelpFile, htmlHelpFile, winHelpViewer;
    HelpViewer viewer;
  } cases[] = {
      {false, false, true, HelpViewer::WinHelp}, {true, false, true, HelpViewer::WinHelp},
      {true, true, true, HelpViewer::WinHelp},  // where the viewer exists the calls stay WinHelp's
      {true, true, false, HelpViewer::Html},     {false, true, false, HelpViewer::Html},
      {true, false, false, HelpViewer::WinHelp},  // nothing better to offer
  };
  for (const Case& c : cases) {
    folder = makeScratchFolder() + "\\";
    if (c.winHelpFile) place("zevo.hlp");
    if (c.htmlHelpFile) place("zevo.chm");
    chooseHelpFiles(folder.c_str(), c.winHelpViewer);
    SCOPED_TRACE(std::to_string(c.winHelpFile) + std::to_string(c.htmlHelpFile) + std::to_string(c.winHelpViewer));
    EXPECT_EQ(helpViewer(), c.viewer);
    EXPECT_STRCASEEQ(helpFilePath(), c.winHelpFile ? (folder + "zevo.hlp").c_str() : "zevo.hlp");
    EXPECT_STRCASEEQ(htmlHelpFilePath(), c.viewer == HelpViewer::Html ? (folder + "zevo.chm").c_str() : "");
  }
}

// Windows 95 and NT 4.0 without Internet Explorer 4 have no HTML Help:
// there zevo.chm is not chosen, and the calls stay WinHelp's.
TEST_F(HelpSystem, WithoutHtmlHelpTheHelpStaysWindowsHelp) {
  place("zevo.hlp");
  place("zevo.chm");
  chooseHelpFiles(folder.c_str(), false, false);
  EXPECT_EQ(helpViewer(), HelpViewer::WinHelp);
  EXPECT_STRCASEEQ(helpFilePath(), (folder + "zevo.hlp").c_str());
  EXPECT_STREQ(htmlHelpFilePath(), "");
}

TEST_F(HelpSystem, WineHasHtmlHelp) { EXPECT_TRUE(systemHasHtmlHelp()); }

TEST_F(HelpSystem, WindowsHelpGetsTheCallsOfTheWinHelpApi) {
  place("zevo.hlp");
  place("zevo.chm");
  chooseHelpFiles(folder.c_str(), true);
  HWND owner = GetDesktopWindow();
  showHelpContents(owner);
  showHelpContext(owner, 41);
  showKeywordTopics(owner, "SAVEDLG");
  quitHelp(owner);
  const std::vector<RecordedCall>& calls = recorder.calls();
  ASSERT_EQ(calls.size(), 4u);
  for (const RecordedCall& call : calls) {
    EXPECT_EQ(call.kind, "winHelp");
    EXPECT_EQ(call.window, owner);
    EXPECT_STRCASEEQ(call.text.c_str(), (folder + "zevo.hlp").c_str());
  }
  EXPECT_EQ(calls[0].style, static_cast<UINT>(HELP_FINDER));
  EXPECT_EQ(calls[1].style, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[1].data, 41u);
  EXPECT_EQ(calls[2].style, static_cast<UINT>(HELP_COMMAND));
  EXPECT_EQ(calls[2].caption, "AL(\"SAVEDLG\",1)");
  EXPECT_EQ(calls[3].style, static_cast<UINT>(HELP_QUIT));
}

TEST_F(HelpSystem, HtmlHelpOpensTheContentsAndThePagesOfNumbersAndKeywords) {
  place("zevo.chm");
  chooseHelpFiles(folder.c_str(), false);
  const std::string chm = htmlHelpFilePath();
  // Asked from a window that another owns, as a dialog is owned by the
  // main window: the help window belongs to the top-level owner.
  HWND top = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND owner = CreateWindowExA(0, "STATIC", "owned", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // Closing before anything was opened does not load HTML Help at all.
  quitHelp(owner);
  showHelpContents(owner);
  showHelpContext(owner, 63);
  showKeywordTopics(owner, "savedlg");  // keywords compare without case
  showHelpContext(owner, 67);           // no topic: nothing opens
  showKeywordTopics(owner, "NOSUCH");
  quitHelp(owner);
  quitHelp(owner);
  DestroyWindow(top);
  const std::vector<RecordedCall>& calls = recorder.calls();
  ASSERT_EQ(calls.size(), 4u);
  for (const RecordedCall& call : calls) EXPECT_EQ(call.kind, "htmlHelp");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(calls[i].window, top);
  EXPECT_EQ(calls[0].text, chm);
  EXPECT_EQ(calls[0].style, static_cast<UINT>(HH_DISPLAY_TOC));
  EXPECT_EQ(calls[1].text, chm + "::/pref_cache.html");
  EXPECT_EQ(calls[1].style, static_cast<UINT>(HH_DISPLAY_TOPIC));
  EXPECT_EQ(calls[2].text, chm + "::/saving.html");
  EXPECT_EQ(calls[2].style, static_cast<UINT>(HH_DISPLAY_TOPIC));
  EXPECT_EQ(calls[3].style, static_cast<UINT>(HH_CLOSE_ALL));
  EXPECT_EQ(calls[3].window, nullptr);
}

// The program's page table is written from the help map that the help file
// is built from: every number of every dialog's help map must be in it.
TEST(HelpPages, EveryContextOfTheDialogsHelpMapsHasAPage) {
  std::vector<DialogHelpPair> pairs = dialogHelpPairs();
  ASSERT_EQ(pairs.size(), kDialogHelpPairCount);
  std::vector<uint32_t> map;
  for (const DialogHelpPair& pair : pairs) {
    EXPECT_NE(helpPageOfContext(pair.context), nullptr) << "map " << pair.map << ", context " << pair.context;
    map.insert(map.end(), {pair.control, pair.context});
  }
  map.insert(map.end(), {0, 0});
  EXPECT_EQ(helpContextOfControl(map.data(), 103), 13u);  // the first map's control
  EXPECT_EQ(helpContextOfControl(map.data(), 999), 0u);
  EXPECT_STREQ(helpPageOfKeyword("SAVEDLG"), "saving.html");
}

TEST(HelpViewer, TheStubOfNewerWindowsIsNoViewer) {
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string viewer = std::string(windows) + "\\winhlp32.exe";
  // Wine's viewer has no version resource; the stub says what it is.
  EXPECT_TRUE(isWinHelpViewer(viewer.c_str()));
  EXPECT_TRUE(systemHasWinHelpViewer());
  EXPECT_FALSE(isWinHelpViewer(ZEVO_PEERS_DIR "\\winhelp_stub.exe"));
  EXPECT_FALSE(isWinHelpViewer((std::string(windows) + "\\no-such-viewer.exe").c_str()));
  EXPECT_FALSE(isWinHelpViewer(windows));
  EXPECT_FALSE(isWinHelpViewer(""));
}

}  // namespace
