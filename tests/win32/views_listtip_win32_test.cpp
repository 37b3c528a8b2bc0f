#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "actions/autodial_win32.h"
#include "actions/browser_link_win32.h"
#include "desktop_input_lock_win32.h"
#include "peer_programs_win32.h"
#include "real_input_win32.h"
#include "views/listtip_win32.h"
#include "views_fixture_win32.h"

namespace {

// Must equal the title stored in the fixture cache, since the test compares the cell with it
// first.
const char kLongTitle[] = "Animals of the zoo, every one of them listed by its keeper with a long description";

}  // namespace

class ViewsListTipTest : public ViewsTest {
 protected:
  // Rests the mouse on a point of the control as the user would, again when
  // another test moved the cursor or took the foreground; whether the tip
  // then showed.
  bool restMouseOn(HWND control, POINT at) {
    HWND tip = listTipWindowOf(control);
    POINT screen = at;
    ClientToScreen(control, &screen);
    for (int attempt = 0; attempt < 3; ++attempt) {
      SetForegroundWindow(window);
      SetActiveWindow(window);
      SetCursorPos(screen.x, screen.y);
      SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
      // With a double-click time of 500 ms an attempt waits up to 1500 ms, so three take at most
      // about 4.5 seconds. A null tip never satisfies the condition.
      if (pumpUntil(2 * GetDoubleClickTime() + 500, [tip] { return tip && IsWindowVisible(tip); })) return true;
    }
    return false;
  }
};

TEST_F(ViewsListTipTest, ACutTitleInTheMainWindowsListShowsWholeInItsTip) {
  selectDomain("www.zoo.com");
  int row = indexOfUrl("http://www.zoo.com/animals.html");
  ASSERT_GE(row, 0);
  ASSERT_EQ(cellText(row, 0), kLongTitle);
  HWND tip = listTipWindowOf(list());
  ASSERT_NE(tip, nullptr) << "the list gets its tip at creation";
  RECT cell = {};
  ListView_GetItemRect(list(), row, &cell, LVIR_LABEL);
  // A point just inside the label's left edge, halfway down the row.
  POINT onTitle = {cell.left + 20, (cell.top + cell.bottom) / 2};
  ASSERT_TRUE(restMouseOn(list(), onTitle));
  const TipState* state = listTipStateOf(tip);
  ASSERT_NE(state, nullptr);
  EXPECT_STREQ(state->item.text, kLongTitle);
}

// The tip lies over the title it shows: a double click on it reaches the
// list, which selects the document and opens it, as without the tip.
TEST_F(ViewsListTipTest, ADoubleClickOnTheTipSelectsAndOpensTheDocument) {
  SharedResourceLock dde(kNetscapeDdeLock);
  std::string program = joinPath(scratchFolder(), "netscape.exe");
  ASSERT_TRUE(copyTestFile(peerProgram("netscape\\netscape.exe"), program));
  registry.setString(RegistryRoot::LocalMachine,
                     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\netscape.exe", "", program.c_str());
  registry.setDword(RegistryRoot::CurrentUser, "Software\\Netscape\\Netscape Navigator\\Main", "Check Server", 2);
  std::string record = joinPath(scratchFolder(), "browser.txt");
  StandInEnvironment environment(record, registry.path() + "\\CurrentUser\\" + kInternetSettingsKey);

  selectDomain("www.zoo.com");
  int row = indexOfUrl("http://www.zoo.com/animals.html");
  ASSERT_GE(row, 0);
  ASSERT_FALSE(isSelected(row));
  RECT cell = {};
  ListView_GetItemRect(list(), row, &cell, LVIR_LABEL);
  POINT onTitle = {cell.left + 20, (cell.top + cell.bottom) / 2};
  ASSERT_TRUE(restMouseOn(list(), onTitle));
  HWND tip = listTipWindowOf(list());
  POINT screen = onTitle;
  ClientToScreen(list(), &screen);
  RECT tipBounds = {};
  GetWindowRect(tip, &tipBounds);
  ASSERT_TRUE(PtInRect(&tipBounds, screen)) << "the tip covers the title";

  for (int click = 0; click < 2; ++click) {
    sendMouse(screen, MOUSEEVENTF_LEFTDOWN);
    sendMouse(screen, MOUSEEVENTF_LEFTUP);
  }
  StandInRecord started;
  pumpUntil(5000, [&] {
    started = waitForStandInRecord(record, 0);
    return !started.empty();
  });
  drainMessages();
  EXPECT_TRUE(isSelected(row));
  EXPECT_FALSE(IsWindowVisible(tip)) << "a pressed button hides the tip";
  EXPECT_EQ(valuesOf(started, "argument"), std::vector<std::string>{"http://www.zoo.com/animals.html"});
  EXPECT_TRUE(recorder.calls().empty());
  endBrowserLink();
}
