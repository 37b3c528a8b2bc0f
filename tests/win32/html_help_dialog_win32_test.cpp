// The real Find dialog of the main window on a Windows without the Windows
// Help viewer: its context help opens zevo.chm's pages, in a help window
// that belongs to the main window.
#include <windows.h>

#include <htmlhelp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/help_system_win32.h"
#include "dialog_driving_win32.h"
#include "main_window_fixture_win32.h"
#include "resource.h"
#include "test_paths.h"

namespace {

class HtmlHelpDialog : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::string folder = makeScratchFolder() + "\\";
    ASSERT_TRUE(writeTestFile(folder + "zevo.chm", "help"));
    chooseHelpFiles(folder.c_str(), false);
    ASSERT_EQ(helpViewer(), HelpViewer::Html);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    initHelpFilePath();
  }
};

TEST_F(HtmlHelpDialog, TheFindDialogsControlsOpenTheirPages) {
  const std::string chm = htmlHelpFilePath();
  std::vector<RecordedCall> menus;
  recorder.driveDialogsWith([&](HWND dialog) {
    // F1 on the URL box.
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = IDC_FIND_IN_URLS;
    info.hItemHandle = GetDlgItem(dialog, IDC_FIND_IN_URLS);
    SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    // A right click on the Find Next button, and "What's This?".
    recorder.chooseFromMenus(1);
    SendMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), MAKELPARAM(20, 20));
    menus = recorder.callsOf("popupMenu");
    press(dialog, IDCANCEL);
  });
  command(IDM_FIND);

  std::vector<RecordedCall> pages = recorder.callsOf("htmlHelp");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].text, chm + "::/find_url.html");
  EXPECT_EQ(pages[1].text, chm + "::/find_next.html");
  for (const RecordedCall& page : pages) {
    EXPECT_EQ(page.style, static_cast<UINT>(HH_DISPLAY_TOPIC));
    EXPECT_EQ(page.window, window) << "the help window belongs to the main window";
  }
  ASSERT_EQ(menus.size(), 1u);
  ASSERT_EQ(menus[0].menuItems.size(), 1u);
  EXPECT_EQ(menus[0].menuItems[0].text, "&What's This?");
  EXPECT_EQ(menus[0].point.x, 20);  // where the click was
  EXPECT_EQ(menus[0].point.y, 20);
  EXPECT_TRUE(recorder.callsOf("winHelp").empty());
}

}  // namespace
