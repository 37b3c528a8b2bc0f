/*
 * Opens the About box through the Info menu command and checks its texts, layout and closing, then
 * compares the program's version resource with the version shown. The checks on the open box run
 * in a callback handed to the recorder beforehand; those after the command look at what was
 * recorded.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dialog_driver_win32.h"
#include "dialog_driving_win32.h"
#include "main_window_fixture_win32.h"
#include "resource.h"
#include "toolkit/file_helpers_win32.h"

namespace {

using AboutBox = MainWindowTest;

TEST_F(AboutBox, InfoShowsNameVersionAndNoticeAndEveryWayOutClosesIt) {
  using Close = void (*)(HWND);
  // Escape reaches a dialog as a WM_COMMAND with IDCANCEL, and the close box as a WM_SYSCOMMAND
  // with SC_CLOSE.
  const struct {
    const char* way;
    Close close;
  } ways[] = {
      {"OK", [](HWND dialog) { press(dialog, IDOK); }},
      {"Escape", [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
      {"the close box", [](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    // The recorder keeps its calls from one round to the next, so only the growth counts.
    size_t before = recorder.calls().size();
    recorder.driveDialogsWith([&](HWND dialog) {
      EXPECT_EQ(GetWindow(dialog, GW_OWNER), window);
      EXPECT_EQ(windowText(dialog), "About Zevoscope");
      EXPECT_EQ(controlText(dialog, IDC_ABOUT_NAME), "Zevoscope");
      EXPECT_EQ(controlText(dialog, IDC_ABOUT_VERSION), "Version 1.25  (04-Feb-97)");
      // A result of 0 from rfind with position 0 means the text begins with this.
      EXPECT_EQ(controlText(dialog, IDC_ABOUT_NOTICE).rfind("Copyright \xA9 1997 Quorv", 0), 0u);
      EXPECT_EQ(controlText(dialog, IDC_ABOUT_HELP), "Help: zevo.hlp and zevo.chm, next to ZEVO.EXE");
      EXPECT_NE(SendDlgItemMessageA(dialog, IDC_ABOUT_ICON, STM_GETICON, 0, 0), 0);
      // The lines are centred across the box.
      LONG style = GetWindowLongA(GetDlgItem(dialog, IDC_ABOUT_VERSION), GWL_STYLE);
      EXPECT_EQ(style & SS_TYPEMASK, SS_CENTER);
      // The box ends a little below its OK button.
      RECT client, ok;
      GetClientRect(dialog, &client);
      GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
      // The rectangle is passed as two points and goes from screen to client coordinates, to be
      // comparable with the client area.
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
      EXPECT_GT(client.bottom, ok.bottom);
      EXPECT_LT(client.bottom - ok.bottom, 30);
      way.close(dialog);
    });
    command(IDM_INFO);
    EXPECT_EQ(recorder.calls().size(), before + 1);
    EXPECT_TRUE(lastDialogWasClosed(recorder, IDD_ABOUT));
  }
}

// The version resource says what the About box shows.
TEST(VersionResource, IsTheVersionOfTheAboutBox) {
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
  VS_FIXEDFILEINFO version;
  ASSERT_TRUE(readFileVersion(path, &version));
  // MAKELONG takes the low word first: 1.25 is 0x00010019.
  EXPECT_EQ(version.dwFileVersionMS, MAKELONG(25, 1));
  EXPECT_EQ(version.dwProductVersionMS, MAKELONG(25, 1));
}

}  // namespace
