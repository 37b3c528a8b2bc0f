/*
 * Drags the splitter with mouse messages and reads back the tree width, the layout, the mouse
 * capture and the cursor. The button press is sent and returns only when the drag is over, so
 * whatever should happen during the drag must already be in the queue. Finished or cancelled, a
 * drag must not keep the capture and must leave WS_CLIPCHILDREN set.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "main_window_fixture_win32.h"
#include "test_window_class_win32.h"

namespace {

// Drives the splitter's own message loop: the moves and the end are posted
// first, then the press starts the loop, which takes them in order.
class Splitter : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    programSettings().treeWidth = 200;
    // Changing the setting alone moves nothing; the splitter's rectangle, which the helpers read,
    // follows only with the layout.
    relayout();
  }

  int middleY() const { return (frame().splitter.top + frame().splitter.bottom) / 2; }

  void postMouse(UINT message, int x) { PostMessageA(window, message, 0, MAKELPARAM(x, middleY())); }

  void press() {
    int x = (frame().splitter.left + frame().splitter.right) / 2;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, middleY()));
  }

  // Moves to each x in turn, then lets go.
  void drag(std::initializer_list<int> moves) {
    for (int x : moves) postMouse(WM_MOUSEMOVE, x);
    // Released at x = 0 on purpose: the width comes from the last move, not from where the button
    // goes up.
    postMouse(WM_LBUTTONUP, 0);
    press();
  }
};

TEST_F(Splitter, DragSetsTheTreeWidthToTheLastPosition) {
  drag({250, 300});
  EXPECT_EQ(programSettings().treeWidth, 300);
  EXPECT_EQ(childRect(frame().tree).right, 300);
  EXPECT_EQ(frame().splitter.left, 300);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CLIPCHILDREN, 0);
}

TEST_F(Splitter, DragStopsThirtyTwoPixelsFromEitherEdge) {
  int clientWidth = clientRect().right;
  struct Case {
    int to;
    int expected;
  };
  // The -40 also checks that the coordinate is read as signed. Taken as unsigned it would be 65496
  // and push the splitter to the right edge.
  const Case cases[] = {
      {5, 32}, {-40, 32}, {32, 32}, {clientWidth - 5, clientWidth - 32}, {clientWidth + 100, clientWidth - 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // The last drag left the splitter at an edge, so each case starts again from 200.
    programSettings().treeWidth = 200;
    relayout();
    drag({c.to});
    EXPECT_EQ(programSettings().treeWidth, c.expected);
  }
}

TEST_F(Splitter, InANarrowWindowTheSplitterOnlyGoesToThirtyTwo) {
  // A framed window is kept at the system's minimum tracking width, which
  // is wider than that; a frameless one is not.
  SetWindowLongA(window, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  SetWindowPos(window, nullptr, 0, 0, 60, 300, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RECT client = clientRect();
  // Below 64 the two limits cross: at a width of 60 the right one would be 28. The left limit of
  // 32 then wins.
  ASSERT_LT(client.right, 64);
  programSettings().treeWidth = 10;
  relayout();
  for (int to : {0, 20, 60}) {
    SCOPED_TRACE(to);
    drag({to});
    EXPECT_EQ(programSettings().treeWidth, 32);
  }
}

TEST_F(Splitter, RightClickCancelsAndKeepsTheWidth) {
  postMouse(WM_MOUSEMOVE, 350);
  postMouse(WM_RBUTTONDOWN, 350);
  press();
  // The move to 350 came before the right click and is taken back.
  EXPECT_EQ(programSettings().treeWidth, 200);
  EXPECT_EQ(childRect(frame().tree).right, 200);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CLIPCHILDREN, 0);
}

// A window that takes the mouse capture when asked, as another program
// does when the user switches to it.
LRESULT CALLBACK captureThief(HWND thief, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    SetCapture(thief);
    return 0;
  }
  return DefWindowProcA(thief, message, wParam, lParam);
}

TEST_F(Splitter, LosingTheCaptureCancels) {
  TestWindowClass thiefClass("ZevoTestCaptureThief", captureThief);
  HWND thief = CreateWindowExA(0, "ZevoTestCaptureThief", "", WS_POPUP | WS_VISIBLE, 700, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(thief, nullptr);
  postMouse(WM_MOUSEMOVE, 300);
  // Posted between two moves, so the capture is lost in the middle of the drag. The splitter's
  // loop has to pass on messages for other windows for this to arrive.
  PostMessageA(thief, WM_USER, 0, 0);
  postMouse(WM_MOUSEMOVE, 320);
  postMouse(WM_LBUTTONUP, 320);
  press();
  EXPECT_EQ(programSettings().treeWidth, 200);
  // The cancelled drag must not release a capture that now belongs to another window.
  EXPECT_EQ(GetCapture(), thief);
  ReleaseCapture();
  DestroyWindow(thief);
}

TEST_F(Splitter, PressOutsideTheSplitterDoesNotDrag) {
  postMouse(WM_MOUSEMOVE, 300);
  postMouse(WM_LBUTTONUP, 300);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(frame().splitter.right + 5, middleY()));
  // No drag took the posted messages, so they are handled here, where they must not change the
  // width.
  drainMessages();
  EXPECT_EQ(programSettings().treeWidth, 200);
}

TEST_F(Splitter, CursorChangesOnlyOverTheSplitter) {
  HCURSOR splitterCursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  ASSERT_NE(splitterCursor, nullptr);
  auto cursorFor = [&](int clientX, HWND target, int hitTest) {
    POINT at = {clientX, middleY()};
    ClientToScreen(window, &at);
    // WM_SETCURSOR carries no coordinates, so the real cursor has to be at the place under test.
    SetCursorPos(at.x, at.y);
    // Cleared so that the splitter's cursor from an earlier call cannot be mistaken for a new one.
    SetCursor(nullptr);
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hitTest, WM_MOUSEMOVE));
    return GetCursor();
  };
  int inside = (frame().splitter.left + frame().splitter.right) / 2;
  EXPECT_EQ(cursorFor(inside, window, HTCLIENT), splitterCursor);
  // Over the splitter, but with another hit test or a child window as target, the cursor is not
  // the splitter's.
  EXPECT_NE(cursorFor(inside, window, HTCAPTION), splitterCursor);
  EXPECT_NE(cursorFor(inside, frame().tree, HTCLIENT), splitterCursor);
  EXPECT_NE(cursorFor(frame().splitter.right + 20, window, HTCLIENT), splitterCursor);
}

}  // namespace
