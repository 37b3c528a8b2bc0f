/*
 * Checks that a list title too long for its column appears in full when the mouse rests on it. The
 * fixture moves the real cursor and pumps messages until the tip is visible, and the test then
 * reads the text from the tip's state.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "desktop_input_lock_win32.h"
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
