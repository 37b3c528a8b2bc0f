/*
 * Checks where the main window puts its panes, bars, splitter and progress bar, and which messages
 * make it lay them out again. A test changes the shared Settings or sends the window a message,
 * then reads real window rectangles, control state or the fields behind frame(). A changed setting
 * shows once a layout runs, through relayout() or a message that causes one, and that layout may
 * write a corrected tree width back. The fixture makes a new window with default Settings for each
 * test.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/layout_win32.h"
#include "app/progress_win32.h"
#include "app/work_messages_win32.h"
#include "desktop_input_lock_win32.h"
#include "format/time_conversion.h"
#include "main_window_fixture_win32.h"

namespace {

// Cleared together before each case, so that a bar shown by the case before does not stay on,
// while the other option flags keep their values.
constexpr uint32_t kBarFlags =
    settings_flags::kShowToolbar | settings_flags::kShowStatusBar | settings_flags::kShowDescriptionBar;

using MainWindowLayout = MainWindowTest;

TEST_F(MainWindowLayout, PanesFillTheSpaceTheBarsLeave) {
  struct Case {
    bool toolbar, statusBar, descriptionBars;
  };
  const Case cases[] = {{true, true, true},    {false, true, true},  {true, false, true}, {true, true, false},
                        {false, false, false}, {false, false, true}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "toolbar " << c.toolbar << ", status bar " << c.statusBar
                                    << ", description bars " << c.descriptionBars);
    Settings& settings = programSettings();
    settings.optionFlags &= ~kBarFlags;
    if (c.toolbar) settings.optionFlags |= settings_flags::kShowToolbar;
    if (c.statusBar) settings.optionFlags |= settings_flags::kShowStatusBar;
    if (c.descriptionBars) settings.optionFlags |= settings_flags::kShowDescriptionBar;
    settings.treeWidth = 200;
    relayout();

    EXPECT_EQ(IsWindowVisible(frame().toolbar) != FALSE, c.toolbar);
    EXPECT_EQ(IsWindowVisible(frame().statusBar) != FALSE, c.statusBar);
    EXPECT_EQ(IsWindowVisible(frame().leftBar) != FALSE, c.descriptionBars);
    EXPECT_EQ(IsWindowVisible(frame().rightBar) != FALSE, c.descriptionBars);

    RECT client = clientRect();
    // The toolbar's and status bar's heights are the controls' own, so the expected edges are read
    // from them; a hidden bar leaves its space to the panes.
    int top = c.toolbar ? childRect(frame().toolbar).bottom : 0;
    int bottom = c.statusBar ? childRect(frame().statusBar).top : client.bottom;
    EXPECT_GT(bottom, top);
    int splitterWidth = GetSystemMetrics(SM_CXFRAME);
    // The gap between the panes is as wide as a sizing frame: with a frame of 4 pixels the list
    // starts at 204.
    int listLeft = 200 + splitterWidth;
    if (c.descriptionBars) {
      // Halved as an integer: a line height of 13 gives 13 + 6 = 19.
      int barHeight = frame().lineHeight + frame().lineHeight / 2;
      RECT left = childRect(frame().leftBar);
      RECT right = childRect(frame().rightBar);
      EXPECT_EQ(left.left, 0);
      EXPECT_EQ(left.top, top);
      EXPECT_EQ(left.right, 200);
      EXPECT_EQ(left.bottom, top + barHeight);
      EXPECT_EQ(right.left, listLeft);
      EXPECT_EQ(right.top, top);
      EXPECT_EQ(right.right, client.right);
      EXPECT_EQ(right.bottom, top + barHeight);
      // One pixel stays free below the description bars, so with bars of 19 the panes start 20
      // below the toolbar.
      top += barHeight + 1;
    }
    RECT tree = childRect(frame().tree);
    RECT list = childRect(frame().list);
    EXPECT_EQ(tree.left, 0);
    EXPECT_EQ(tree.top, top);
    EXPECT_EQ(tree.right, 200);
    EXPECT_EQ(tree.bottom, bottom);
    EXPECT_EQ(list.left, listLeft);
    EXPECT_EQ(list.top, top);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.bottom, bottom);

    const RECT& splitter = frame().splitter;
    EXPECT_EQ(splitter.left, 200);
    EXPECT_EQ(splitter.right, listLeft);
    // The splitter also runs between the two description bars, so it starts above the panes; top
    // has moved past the bars by now and can't be used here.
    EXPECT_EQ(splitter.top, c.toolbar ? childRect(frame().toolbar).bottom : 0);
    EXPECT_EQ(splitter.bottom, bottom);
  }
}

TEST_F(MainWindowLayout, TreeWidthOutOfRangeBecomesOneThirdOfTheClientWidth) {
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int clientWidth = clientRect().right;
  struct Case {
    int32_t stored;
    int32_t expected;
  };
  // A width is kept from 0 up to one less than the screen's width. The screen width itself is
  // already out of range, and a negative one too; both become a third of the client width, rounded
  // down, such as 632 / 3 = 210.
  const Case cases[] = {{kUseDefaultPosition, clientWidth / 3},
                        {-1, clientWidth / 3},
                        {screenWidth, clientWidth / 3},
                        {screenWidth + 50, clientWidth / 3},
                        {0, 0},
                        {150, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored);
    programSettings().treeWidth = c.stored;
    relayout();
    // The layout writes the corrected width back to the Settings, so each case has to store its
    // own value first.
    EXPECT_EQ(programSettings().treeWidth, c.expected);
    EXPECT_EQ(childRect(frame().tree).right, c.expected);
  }
}

TEST_F(MainWindowLayout, AMinimizedFirstStartKeepsTheOneThirdRuleForTheFirstRealSize) {
  programSettings().treeWidth = kUseDefaultPosition;
  ShowWindow(window, SW_MINIMIZE);
  relayout();
  ASSERT_EQ(clientRect().right, 0) << "a minimized window has no client area";
  // A third of an empty client area would be 0, which is a valid width and would stay after the
  // restore with the tree closed up. The stored value therefore has to survive a layout without
  // any width.
  EXPECT_EQ(programSettings().treeWidth, kUseDefaultPosition);
  ShowWindow(window, SW_RESTORE);
  relayout();
  ASSERT_GT(clientRect().right, 0);
  EXPECT_EQ(programSettings().treeWidth, clientRect().right / 3);
  EXPECT_EQ(childRect(frame().tree).right, clientRect().right / 3);
}

TEST_F(MainWindowLayout, TreeKeepsItsWidthWhenTheWindowIsResized) {
  programSettings().treeWidth = 180;
  relayout();
  // The new size brings the layout by itself, without relayout().
  MoveWindow(window, 0, 0, 800, 500, TRUE);
  EXPECT_EQ(programSettings().treeWidth, 180);
  EXPECT_EQ(childRect(frame().tree).right, 180);
  EXPECT_EQ(childRect(frame().list).right, clientRect().right);
}

TEST_F(MainWindowLayout, ANewNonClientFontLaysTheWindowOutAgain) {
  // Serves as a marker: a layout replaces -1 by a third of the client width, so a -1 that is still
  // there shows that no layout ran.
  programSettings().treeWidth = -1;
  SendMessageA(window, WM_WININICHANGE, SPI_SETNONCLIENTMETRICS, 0);
  EXPECT_EQ(programSettings().treeWidth, clientRect().right / 3);
  // Other setting changes only reach the children.
  programSettings().treeWidth = -1;
  SendMessageA(window, WM_WININICHANGE, SPI_SETDESKWALLPAPER, 0);
  EXPECT_EQ(programSettings().treeWidth, -1);
}

TEST_F(MainWindowLayout, AChangeOfTheSystemTimeReadsTheTimeZoneAgain) {
  readTimeZone();
  int32_t systemBias = timeZoneBias;
  // Any value that differs from the system's would do; it can return to systemBias only by a new
  // reading, which also leaves the global right for later tests.
  timeZoneBias = systemBias + 12345;
  SendMessageA(window, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(timeZoneBias, systemBias);
}

TEST_F(MainWindowLayout, DescriptionBarsUseTheStatusBarFont) {
  HFONT statusFont = reinterpret_cast<HFONT>(SendMessageA(frame().statusBar, WM_GETFONT, 0, 0));
  ASSERT_NE(statusFont, nullptr);
  for (HWND bar : {frame().leftBar, frame().rightBar}) {
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)), statusFont);
  }
  // The line height is the font's, measured here on a screen context; a
  // description bar is one and a half lines high.
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, statusFont);
  TEXTMETRICA metrics;
  ASSERT_TRUE(GetTextMetricsA(screen, &metrics));
  // The font is the status bar's, so it is taken out of the screen context before that is
  // released.
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  EXPECT_EQ(frame().lineHeight, lineHeight);
  EXPECT_EQ(frame().averageCharWidth, metrics.tmAveCharWidth);
  RECT bar = childRect(frame().leftBar);
  EXPECT_EQ(bar.bottom - bar.top, lineHeight + lineHeight / 2);
  char text[64] = {};
  GetWindowTextA(frame().leftBar, text, sizeof text);
  EXPECT_STREQ(text, " All Folders");
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, "Zevoscope");
}

TEST_F(MainWindowLayout, ProgressBarTakesTheLowSixteenBitsOfTheStepCount) {
  struct Case {
    int32_t steps;
    int expectedRange;
  };
  // 65536 is 0x10000, whose low sixteen bits are 0, and 70000 leaves 4464; 65535 is the largest
  // count that comes through whole.
  const Case cases[] = {{10, 10}, {65535, 65535}, {65536, 0}, {70000, 70000 - 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    SendMessageA(window, WM_WORK_BEGIN, 1, c.steps);
    EXPECT_TRUE(frame().progressActive);
    EXPECT_TRUE(IsWindowVisible(frame().progressBar));
    // With FALSE the message returns the upper limit of the range.
    EXPECT_EQ(SendMessageA(frame().progressBar, PBM_GETRANGE, FALSE, 0), c.expectedRange);
    EXPECT_EQ(SendMessageA(frame().progressBar, PBM_GETPOS, 0, 0), 0);
    SendMessageA(window, WM_WORK_END, 1, 0);
    EXPECT_FALSE(frame().progressActive);
    EXPECT_FALSE(IsWindowVisible(frame().progressBar));
  }
}

TEST_F(MainWindowLayout, ProgressBarSitsInsideStatusPartOneAndSteps) {
  SendMessageA(window, WM_WORK_BEGIN, 1, 100);
  SendMessageA(window, WM_WORK_STEP, 1, 0);
  SendMessageA(window, WM_WORK_STEP, 1, 0);
  // A step that comes soon after another shows when the bar's timer ticks.
  EXPECT_TRUE(pumpUntil(2000, [this] { return SendMessageA(frame().progressBar, PBM_GETPOS, 0, 0) == 2; }));
  RECT part;
  // The part's rectangle comes in the status bar's client coordinates, so the bar's screen
  // rectangle is mapped to those and not to the main window's.
  ASSERT_TRUE(SendMessageA(frame().statusBar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
  RECT bar;
  GetWindowRect(frame().progressBar, &bar);
  MapWindowPoints(nullptr, frame().statusBar, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.left, part.left + 2);
  EXPECT_EQ(bar.top, part.top + 2);
  EXPECT_EQ(bar.right, part.right - 2);
  EXPECT_EQ(bar.bottom, part.bottom - 2);
  EXPECT_EQ(GetWindowLongA(frame().progressBar, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);

  // A resize moves it with the part.
  MoveWindow(window, 0, 0, 700, 480, TRUE);
  ASSERT_TRUE(SendMessageA(frame().statusBar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
  GetWindowRect(frame().progressBar, &bar);
  MapWindowPoints(nullptr, frame().statusBar, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.right, part.right - 2);
}

// The bar moves at most about 30 times a second however fast the steps
// come (each redraw cost the window about 5 ms under Wine), and shows them
// all: a burst of steps moves it a few times, then to the last step.
LRESULT CALLBACK countingBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The bar's own procedure, which gets every message after it is counted. It stands outside the
// test because a window procedure can't capture anything.
WNDPROC barProcedure = nullptr;
int barMoves = 0;
LRESULT CALLBACK countingBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A move counts whichever of the three messages makes it: a set position, a single step or a
  // step by an amount.
  if (message == PBM_SETPOS || message == PBM_STEPIT || message == PBM_DELTAPOS) ++barMoves;
  return CallWindowProcA(barProcedure, window, message, wParam, lParam);
}

TEST_F(MainWindowLayout, ProgressBarMovesAtMostThirtyTimesASecond) {
  SendMessageA(window, WM_WORK_BEGIN, 1, 5000);
  HWND bar = frame().progressBar;
  barProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingBarProcedure)));
  // Set back after the work has begun, so that only the moves of the steps count.
  barMoves = 0;
  DWORD start = GetTickCount();
  for (int i = 0; i < 5000; ++i) SendMessageA(window, WM_WORK_STEP, 1, 0);
  DWORD elapsed = GetTickCount() - start;
  // One move for each 33 ms, plus two for the ends of the span: steps that take 330 ms may move
  // the bar 12 times.
  EXPECT_LE(barMoves, static_cast<int>(elapsed / 33) + 2) << elapsed << " ms";
  // The loop above takes nothing off the queue, so a timer's tick has to wait until here to bring
  // the bar to the last step.
  EXPECT_TRUE(pumpUntil(2000, [bar] { return SendMessageA(bar, PBM_GETPOS, 0, 0) == 5000; }));
  SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(barProcedure));
  SendMessageA(window, WM_WORK_END, 1, 0);
}

TEST_F(MainWindowLayout, StatusTextsLeavePartOneToTheProgressBar) {
  // SB_GETTEXTA is given no buffer size, so this has to be longer than any text set below.
  char text[64] = {};
  setStatusTexts(frame(), "3 Object(s)", "12 KB");
  SendMessageA(frame().statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "3 Object(s)");
  SendMessageA(frame().statusBar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "12 KB");
  // A work of no kind (0) shows the bar and nothing else.
  SendMessageA(window, WM_WORK_BEGIN, 0, 5);
  setStatusTexts(frame(), "4 Object(s)", "20 KB");
  SendMessageA(frame().statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "4 Object(s)");
  SendMessageA(frame().statusBar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
  // Part one keeps the text from before the work, while part zero takes the new one.
  EXPECT_STREQ(text, "12 KB");
  SendMessageA(window, WM_WORK_END, 0, 0);
}

TEST_F(MainWindowLayout, StatusBarHasTwoParts) {
  // Room for more parts than expected; the message returns the number of parts, and an edge of -1
  // reaches to the bar's right end.
  int edges[4] = {};
  EXPECT_EQ(SendMessageA(frame().statusBar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 2);
  EXPECT_EQ(edges[0], 150);
  EXPECT_EQ(edges[1], -1);
}

}  // namespace
