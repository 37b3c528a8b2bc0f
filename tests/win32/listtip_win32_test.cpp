#include "views/listtip_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>

#include "desktop_input_lock_win32.h"
#include "test_window_class_win32.h"
#include "window_pixels_win32.h"

namespace {

const char kLongTitle[] = "An unusually long title of a cached page";
const char kLongHost[] = "www.an-unusually-long-host-name.example.com";

// The tips read the real cursor and the active window, which every GUI test
// of the run shares: the tests take turns (DesktopInputLock), and the hover
// helper tries again when something else moved the cursor or took the
// foreground.

void pumpFor(DWORD milliseconds) {
  pumpUntil(milliseconds, [] { return false; });
}

// Long enough for a first tip (one double-click time) with room to spare.
DWORD tipWait() { return 2 * GetDoubleClickTime() + 500; }

BOOL CALLBACK countTipWindow(HWND window, LPARAM count) {
  char className[32];
  if (GetClassNameA(window, className, sizeof className) && strcmp(className, kListTipClass) == 0) {
    ++*reinterpret_cast<int*>(count);
  }
  return TRUE;
}

int tipWindowsOfThisThread() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), countTipWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

class ListTipWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    frameClass_ = new TestWindowClass("ListTipTestFrame", DefWindowProcA, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  }
  static void TearDownTestSuite() {
    delete frameClass_;
    frameClass_ = nullptr;
  }
  static TestWindowClass* frameClass_;

  void SetUp() override {
    frame_ = CreateWindowExA(0, "ListTipTestFrame", "listtips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 260, 300, 420, 300,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame_, nullptr);
    activateFrame();
  }

  void TearDown() override { DestroyWindow(frame_); }

  bool activateFrame() {
    SetForegroundWindow(frame_);
    SetActiveWindow(frame_);
    pumpFor(20);
    return GetActiveWindow() == frame_;
  }

  // A list of two rows: a narrow title column with a long title and a short
  // one, a right-aligned size column and a wide URL column that lets the list
  // scroll sideways.
  HWND makeList(DWORD view) {
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | view, 0, 0, 400, 260,
                                frame_, reinterpret_cast<HMENU>(106), GetModuleHandleA(nullptr), nullptr);
    if (!list) return nullptr;
    struct Column {
      const char* header;
      int width;
      int format;
    };
    const Column columns[] = {{"Title", 90, LVCFMT_LEFT}, {"Size", 60, LVCFMT_RIGHT}, {"URL", 600, LVCFMT_LEFT}};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNA column = {};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      column.fmt = columns[i].format;
      column.cx = columns[i].width;
      column.pszText = const_cast<char*>(columns[i].header);
      SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    const char* rows[][3] = {{kLongTitle, "12 KB", "http://www.example.com/"}, {"Short", "1 KB", "http://a/"}};
    for (int row = 0; row < 2; ++row) {
      LVITEMA item = {};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.pszText = const_cast<char*>(rows[row][0]);
      SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      for (int column = 1; column < 3; ++column) {
        item.iSubItem = column;
        item.pszText = const_cast<char*>(rows[row][column]);
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
      }
    }
    return list;
  }

  // A point in the middle of a row, `x` pixels into the list's client area.
  static POINT pointInRow(HWND list, int row, int x) {
    RECT bounds = {};
    ListView_GetItemRect(list, row, &bounds, LVIR_BOUNDS);
    return POINT{x, (bounds.top + bounds.bottom) / 2};
  }

  // Rests the mouse on a point of the control, as the user would: the real
  // cursor goes there (the tip's ticks read it), the frame is active and the
  // control gets the move. True when the tip then shows within `wait`.
  bool restMouseOn(HWND control, POINT at, DWORD wait) {
    HWND tip = listTipWindowOf(control);
    POINT screen = at;
    ClientToScreen(control, &screen);
    for (int attempt = 0; attempt < 3; ++attempt) {
      activateFrame();
      SetCursorPos(screen.x, screen.y);
      SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
      if (pumpUntil(wait, [tip] { return tip && IsWindowVisible(tip); })) return true;
      POINT cursor;
      GetCursorPos(&cursor);
      bool undisturbed = cursor.x == screen.x && cursor.y == screen.y && GetActiveWindow() == frame_;
      if (undisturbed) return false;
    }
    return false;
  }

  DesktopInputLock lock_;
  HWND frame_ = nullptr;
};

int textWidthInFont(HWND control, const char* text) {
  HDC dc = GetDC(control);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return size.cx;
}

}  // namespace

TestWindowClass* ListTipWindowTest::frameClass_ = nullptr;

TEST_F(ListTipWindowTest, TipShowsTheFullTextOverATruncatedCellAndAButtonHidesIt) {
  HWND list = makeList(LVS_REPORT);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(attachListTip(list));
  HWND tip = listTipWindowOf(list);
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(IsWindowVisible(tip));

  POINT onTitle = pointInRow(list, 0, 40);
  ASSERT_TRUE(restMouseOn(list, onTitle, tipWait()));
  const TipState* state = listTipStateOf(tip);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->state, TipPhase::Shown);
  EXPECT_STREQ(state->item.text, kLongTitle);
  EXPECT_EQ(GetActiveWindow(), frame_) << "showing a tip activates nothing";

  // The tip starts 2 pixels left of where the list draws the text and is as
  // wide as the whole text and its frame.
  RECT tipRect;
  GetWindowRect(tip, &tipRect);
  POINT origin = {0, 0};
  ClientToScreen(list, &origin);
  int textLeft = 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE);
  EXPECT_EQ(tipRect.left, origin.x + textLeft - 2);
  EXPECT_GT(tipRect.right - tipRect.left, 90) << "wider than the column";
  // As wide as the text it draws: 2 pixels on either side of the ink (the
  // last glyph may end a pixel before its advance).
  WindowPixels shown(tip);
  int inkRight = -1;
  for (int x = 0; x < shown.width(); ++x) {
    for (int y = 2; y < shown.height() - 2; ++y) {
      if (shown.at(x, y) == GetSysColor(COLOR_INFOTEXT)) inkRight = x;
    }
  }
  ASSERT_GE(inkRight, 0) << "the tip shows its text";
  EXPECT_GE(shown.width() - (inkRight + 1), 2);
  EXPECT_LE(shown.width() - (inkRight + 1), 4);
  EXPECT_EQ(GetWindowLongA(tip, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
  HDC dc = GetDC(tip);
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_INFOBK));
  ReleaseDC(tip, dc);

  // A press hides it; it stays away while the mouse rests on the same text.
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onTitle.x, onTitle.y));
  SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(onTitle.x, onTitle.y));
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(onTitle.x + 1, onTitle.y));
  pumpFor(tipWait());
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(state->state, TipPhase::Suppressed);
}

TEST_F(ListTipWindowTest, FittingCellGetsNoTipButAHalfScrolledRightAlignedSizeDoes) {
  HWND list = makeList(LVS_REPORT);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(attachListTip(list));
  HWND tip = listTipWindowOf(list);
  EXPECT_FALSE(restMouseOn(list, pointInRow(list, 1, 40), tipWait())) << "\"Short\" fits";
  EXPECT_FALSE(restMouseOn(list, pointInRow(list, 0, 130), tipWait())) << "\"12 KB\" fits";

  // Scrolled so that the size column's right-aligned text straddles the
  // list's left edge: it fits its column, yet part of it is out of view.
  int sizeWidth = textWidthInFont(list, "12 KB");
  int sizeRight = 90 + 60 - 3 * 2 * GetSystemMetrics(SM_CXBORDER);
  ListView_Scroll(list, sizeRight - sizeWidth / 2, 0);
  pumpFor(50);
  ASSERT_TRUE(restMouseOn(list, pointInRow(list, 0, 2), tipWait()));
  EXPECT_STREQ(listTipStateOf(tip)->item.text, "12 KB");
  RECT tipRect;
  GetWindowRect(tip, &tipRect);
  POINT origin = {0, 0};
  ClientToScreen(list, &origin);
  EXPECT_LT(tipRect.left, origin.x) << "the tip shows the part that is scrolled away";
}

TEST_F(ListTipWindowTest, ListViewHasNoTipsUntilSwitchedToDetails) {
  HWND list = makeList(LVS_LIST);
  ASSERT_NE(list, nullptr);
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 90);
  ASSERT_TRUE(attachListTip(list));
  RECT label = {};
  ListView_GetItemRect(list, 0, &label, LVIR_LABEL);
  EXPECT_FALSE(restMouseOn(list, POINT{label.left + 10, (label.top + label.bottom) / 2}, tipWait()));
  EXPECT_FALSE(listTipStateOf(listTipWindowOf(list))->flags & TipEnabled);

  SetWindowLongA(list, GWL_STYLE, (GetWindowLongA(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
  pumpFor(50);
  EXPECT_TRUE(restMouseOn(list, pointInRow(list, 0, 40), tipWait()));
}

TEST_F(ListTipWindowTest, SwitchingOffAndOnReusesTheTipAndTheSubclass) {
  HWND list = makeList(LVS_REPORT);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(detachListTip(list)) << "never attached";
  ASSERT_TRUE(attachListTip(list));
  HWND tip = listTipWindowOf(list);
  LONG_PTR hooked = GetWindowLongPtrA(list, GWLP_WNDPROC);

  POINT onTitle = pointInRow(list, 0, 40);
  ASSERT_TRUE(restMouseOn(list, onTitle, tipWait()));
  ASSERT_TRUE(detachListTip(list));
  EXPECT_FALSE(IsWindowVisible(tip)) << "switching off hides a shown tip";
  // A resize while switched off must not bring the tip back to life.
  SetWindowPos(list, nullptr, 0, 0, 390, 250, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  EXPECT_FALSE(restMouseOn(list, pointInRow(list, 0, 41), tipWait()));

  ASSERT_TRUE(attachListTip(list));
  EXPECT_EQ(listTipWindowOf(list), tip);
  EXPECT_EQ(GetWindowLongPtrA(list, GWLP_WNDPROC), hooked) << "no second subclass";
  EXPECT_EQ(tipWindowsOfThisThread(), 1);
  EXPECT_TRUE(restMouseOn(list, pointInRow(list, 0, 42), tipWait()));
}

TEST_F(ListTipWindowTest, OtherControlsAreRefusedAndDestroyingTheControlDestroysItsTip) {
  HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame_, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  EXPECT_FALSE(attachListTip(button));
  EXPECT_FALSE(detachListTip(button));

  HWND list = makeList(LVS_REPORT);
  ASSERT_TRUE(attachListTip(list));
  HWND tip = listTipWindowOf(list);
  ASSERT_TRUE(IsWindow(tip));
  DestroyWindow(list);
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_EQ(tipWindowsOfThisThread(), 0);
}

TEST_F(ListTipWindowTest, DeactivatingTheFrameHidesTheTipAtTheNextTick) {
  HWND list = makeList(LVS_REPORT);
  ASSERT_TRUE(attachListTip(list));
  HWND tip = listTipWindowOf(list);
  ASSERT_TRUE(restMouseOn(list, pointInRow(list, 0, 40), tipWait()));

  // Another window in front, away from the list.
  HWND other = CreateWindowExA(0, "ListTipTestFrame", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 800, 600, 200, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  EXPECT_TRUE(pumpUntil(2 * GetDoubleClickTime() / 5 + 200, [tip] { return !IsWindowVisible(tip); }));
  // The system may hand the list a move as the tip goes; the delay it starts
  // is cancelled again at each tick, so no tip comes back.
  pumpFor(tipWait());
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_NE(listTipStateOf(tip)->state, TipPhase::Shown);
  DestroyWindow(other);
}

TEST_F(ListTipWindowTest, TreeItemCutByThePaneGetsATipOverItsLine) {
  HWND tree = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                              WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_NOTOOLTIPS, 0, 0, 120, 200,
                              frame_, reinterpret_cast<HMENU>(105), GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(tree, nullptr);
  TVINSERTSTRUCTA insert = {};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>(kLongHost);
  HTREEITEM longItem =
      reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  insert.item.pszText = const_cast<char*>("a.com");
  HTREEITEM shortItem =
      reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  ASSERT_TRUE(longItem && shortItem);
  ASSERT_TRUE(attachListTip(tree));
  HWND tip = listTipWindowOf(tree);

  RECT text;
  TreeView_GetItemRect(tree, shortItem, &text, TRUE);
  EXPECT_FALSE(restMouseOn(tree, POINT{text.left + 5, (text.top + text.bottom) / 2}, tipWait()));

  RECT line;
  TreeView_GetItemRect(tree, longItem, &text, TRUE);
  TreeView_GetItemRect(tree, longItem, &line, FALSE);
  ASSERT_TRUE(restMouseOn(tree, POINT{text.left + 5, (text.top + text.bottom) / 2}, tipWait()));
  const TipState* state = listTipStateOf(tip);
  EXPECT_STREQ(state->item.text, kLongHost);
  EXPECT_EQ(state->item.hot.top, line.top);
  EXPECT_EQ(state->item.hot.bottom, line.bottom);
  EXPECT_EQ(state->item.textRect.left, text.left + 2 * GetSystemMetrics(SM_CXBORDER));

  // Moving to the other item's line takes the tip away.
  TreeView_GetItemRect(tree, shortItem, &text, TRUE);
  SendMessageA(tree, WM_MOUSEMOVE, 0, MAKELPARAM(text.left + 5, (text.top + text.bottom) / 2));
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ListTipWindowTest, ScrollingTheListWithTheWheelTakesTheTipAway) {
  HWND list = makeList(LVS_REPORT);
  ASSERT_NE(list, nullptr);
  for (int row = 2; row < 60; ++row) {
    std::string text = "Row " + std::to_string(row);
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  ASSERT_TRUE(attachListTip(list));
  HWND tip = listTipWindowOf(list);
  POINT onTitle = pointInRow(list, 0, 40);
  ASSERT_TRUE(restMouseOn(list, onTitle, tipWait()));

  // Another row comes under the mouse: the tip of the old one must go, and
  // the row's own text decides about a new one.
  SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(onTitle.x, onTitle.y));
  ASSERT_GT(ListView_GetTopIndex(list), 0);
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessageA(list, WM_MOUSEMOVE, 0, MAKELPARAM(onTitle.x + 1, onTitle.y));
  pumpFor(tipWait());
  EXPECT_FALSE(IsWindowVisible(tip)) << "the row now under the mouse fits";
}
