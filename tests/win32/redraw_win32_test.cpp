// What the main window shows after a change, read back as pixels: the same
// as what a full repaint of the same state shows, so nothing stale stays.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "cache/preparation.h"
#include "real_input_win32.h"
#include "resource.h"
#include "views_fixture_win32.h"
#include "window_pixels_win32.h"

namespace {

// The pixels that differ between two captures of the same window, and the
// first of them.
std::string differences(const WindowPixels& shown, const WindowPixels& repainted) {
  if (shown.width() != repainted.width() || shown.height() != repainted.height()) return "another size";
  int count = 0;
  std::string first;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.at(x, y) == repainted.at(x, y)) continue;
      if (count++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels" + first;
}

// Compares what `window` shows with what it shows once repainted whole.
std::string staleIn(HWND window) {
  WindowPixels shown(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return differences(shown, WindowPixels(window));
}

}  // namespace

// Lets the window paint what the change made invalid, as the message loop
// would, without repainting anything else.
class Redraw : public ViewsTest {
 protected:
  static void paintPending() { drainMessages(); }
  void SetUp() override {
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    for (int32_t i = 0; i < store().cacheRoot.count(); ++i) prepareDomain(&store(), store().cacheRoot.domain(i));
    selectCacheRoot();
    paintPending();
  }
  HWND header() const { return reinterpret_cast<HWND>(SendMessageA(list(), LVM_GETHEADER, 0, 0)); }
};

// The toolbar's button, unlike the View menu, covers nothing that would be
// repainted anyway.
TEST_F(Redraw, SwitchingFromListToDetailsLaysTheListOutAnew) {
  command(IDM_LIST);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  command(IDM_DETAILS);
  paintPending();
  RECT headerBounds;
  GetWindowRect(header(), &headerBounds);
  ASSERT_TRUE(IsWindowVisible(header()));
  RECT firstRow = {LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageA(list(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstRow)));
  MapWindowPoints(list(), nullptr, reinterpret_cast<POINT*>(&firstRow), 2);
  EXPECT_GE(firstRow.top, headerBounds.bottom) << "the first row starts below the header";
  EXPECT_EQ(staleIn(list()), "");
  command(IDM_LIST);
  paintPending();
  EXPECT_EQ(staleIn(list()), "");
}

TEST_F(Redraw, TheSizeGripFollowsTheWindowsEdge) {
  for (SIZE size : {SIZE{480, 400}, SIZE{700, 500}}) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    paintPending();
    EXPECT_EQ(staleIn(frame().statusBar), "");
  }
  ShowWindow(window, SW_MAXIMIZE);
  paintPending();
  EXPECT_EQ(staleIn(frame().statusBar), "");
  ShowWindow(window, SW_RESTORE);
}

TEST_F(Redraw, AMovedSplitterLeavesNoLineInTheHeader) {
  for (int treeWidth : {260, 120, 200}) {
    SCOPED_TRACE(testing::Message() << "tree width " << treeWidth);
    programSettings().treeWidth = treeWidth;
    relayout();
    paintPending();
    EXPECT_EQ(staleIn(header()), "");
  }
}

TEST_F(Redraw, TheSortArrowOfLastAccessShowsAtItsDefaultWidth) {
  programSettings().treeWidth = 40;
  relayout();
  command(IDM_SORT_BY_DATE);
  paintPending();
  EXPECT_EQ(staleIn(header()), "");
}

// The domain tree keeps its selection in view when its order changes.
class DomainSortRedraw : public ViewsTest {
 protected:
  static void paintPending() { drainMessages(); }
  const char* cacheName() const override { return "tree_sort_hosts"; }
};

TEST_F(DomainSortRedraw, TheSelectedDomainStaysInViewWhenTheOrderChanges) {
  HTREEITEM root = rootItem();
  TreeView_Expand(tree(), root, TVE_EXPAND);
  int steps[] = {IDM_SORT_DOMAINS_HIERARCHICALLY, IDM_SORT_DOMAINS_ALPHABETICALLY, IDM_SORT_DOMAINS_BY_DATE,
                 IDM_SORT_DOMAINS_BY_DATE, IDM_SORT_DOMAINS_ALPHABETICALLY};
  // Near the top by name, below the sixty .com sites by reversed name, and
  // below them again by date, oldest first: those sites were visited last.
  selectDomain("a30.zone.net");
  for (int step : steps) {
    SCOPED_TRACE(testing::Message() << "command " << step);
    command(step);
    paintPending();
    HTREEITEM selected = TreeView_GetSelection(tree());
    ASSERT_NE(selected, nullptr);
    RECT row;
    ASSERT_TRUE(TreeView_GetItemRect(tree(), selected, &row, FALSE)) << "the item is shown";
    RECT client;
    GetClientRect(tree(), &client);
    EXPECT_GE(row.top, client.top);
    EXPECT_LE(row.bottom, client.bottom);
  }
}

// Display All as the stored setting gives the list its marks from the
// start. Turned off, it takes them away and with them their room in front
// of every title: the list looks as it does when the folder is selected
// anew.
class RedrawFromDisplayAll : public Redraw {
 protected:
  void adjustSettings(Settings& settings) override { settings.optionFlags |= settings_flags::kDisplayAll; }
};

TEST_F(RedrawFromDisplayAll, DisplayAllOffLeavesNoRoomOfTheMarks) {
  auto labelLeft = [&] {
    RECT label = {LVIR_LABEL, 0, 0, 0};
    SendMessageA(list(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
    return label.left;
  };
  for (int view : {IDM_DETAILS, IDM_LIST}) {
    SCOPED_TRACE(view == IDM_DETAILS ? "details" : "list");
    command(view);
    selectDomain("www.zoo.com");
    paintPending();
    ASSERT_GT(listCount(), 0);
    ASSERT_TRUE(programSettings().optionFlags & settings_flags::kDisplayAll);
    long on = labelLeft();
    command(IDM_DISPLAY_ALL);
    paintPending();
    EXPECT_LT(labelLeft(), on);
    WindowPixels shown(list());
    EXPECT_EQ(staleIn(list()), "");
    selectCacheRoot();
    paintPending();
    selectDomain("www.zoo.com");
    paintPending();
    EXPECT_EQ(differences(shown, WindowPixels(list())), "");
    command(IDM_DISPLAY_ALL);
    paintPending();
  }
}

// The splitter dragged with the mouse, to either side: both panes show what
// a full repaint shows, with no line of the drag and no shifted copy.
TEST_F(Redraw, ADraggedSplitterLeavesThePanesWhole) {
  selectDomain("www.zoo.com");
  SetForegroundWindow(window);
  paintPending();
  for (int shift : {-120, 150}) {
    SCOPED_TRACE(testing::Message() << "moved by " << shift);
    RECT splitter = frame().splitter;
    POINT from = {(splitter.left + splitter.right) / 2, (splitter.top + splitter.bottom) / 2};
    ClientToScreen(window, &from);
    POINT to = {from.x + shift, from.y};
    POINT half = {from.x + shift / 2, from.y};
    int before = programSettings().treeWidth;
    sendMouse(from, 0);
    sendMouse(from, MOUSEEVENTF_LEFTDOWN);
    sendMouse(half, 0);
    sendMouse(to, 0);
    sendMouse(to, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(pumpUntil(3000, [&] { return programSettings().treeWidth != before; }));
    paintPending();
    EXPECT_NEAR(programSettings().treeWidth, before + shift, 2);
    EXPECT_EQ(staleIn(list()), "");
    EXPECT_EQ(staleIn(tree()), "");
    EXPECT_EQ(staleIn(header()), "");
  }
}

namespace {

// What reaches the tree while a refresh adds or takes away its items: how
// many items came and went, and how many of them while it redrew.
struct TreeChanges {
  bool redrawing = true;
  bool redrawTurnedOn = false;  // after the last change
  int inserted = 0;
  int deleted = 0;
  int whileRedrawing = 0;
};
TreeChanges treeChanges;
WNDPROC treeProcedure = nullptr;

LRESULT CALLBACK recordingTreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETREDRAW) {
    treeChanges.redrawing = wParam != 0;
    if (wParam) treeChanges.redrawTurnedOn = true;
  } else if (message == TVM_INSERTITEMA || message == TVM_DELETEITEM) {
    ++(message == TVM_INSERTITEMA ? treeChanges.inserted : treeChanges.deleted);
    if (treeChanges.redrawing) ++treeChanges.whileRedrawing;
    treeChanges.redrawTurnedOn = false;
  }
  return CallWindowProcA(treeProcedure, window, message, wParam, lParam);
}

}  // namespace

// Two hundred domains, every one prepared.
class RedrawManyDomains : public Redraw {
 protected:
  const char* cacheName() const override { return "store_many_hosts"; }
  void TearDown() override {
    if (treeProcedure) SetWindowLongPtrA(tree(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(treeProcedure));
    treeProcedure = nullptr;
    Redraw::TearDown();
  }
  void recordTreeChanges() {
    treeChanges = TreeChanges{};
    if (!treeProcedure) {
      treeProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(tree(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingTreeProcedure)));
    }
  }
  void hideEveryDomain(bool hidden) {
    for (int32_t i = 0; i < store().cacheRoot.count(); ++i) {
      Domain* domain = store().cacheRoot.domain(i);
      if (hidden) {
        domain->addFlags(item_flags::kHidden);
      } else {
        domain->clearFlags(item_flags::kHidden);
      }
    }
  }
};

// A tree that redraws lays out all its items again after each one added or
// taken away (under Wine a load of 2,000 domains then kept the window from
// answering for 17 s): a refresh keeps it from redrawing meanwhile, and then
// shows the outcome whole, in order, with the selection where it belongs.
TEST_F(RedrawManyDomains, DomainsComeAndGoWhileTheTreeDoesNotRedraw) {
  std::vector<std::string> shown = childTexts(rootItem());
  ASSERT_EQ(shown.size(), 200u);
  selectDomain(shown[120]);
  paintPending();

  recordTreeChanges();
  hideEveryDomain(true);
  refreshViews(kRefreshCacheRoot | kRefreshList);
  EXPECT_TRUE(childTexts(rootItem()).empty());
  EXPECT_EQ(selectedText(), "Netscape Cache");
  EXPECT_EQ(treeChanges.deleted, 200);
  EXPECT_EQ(treeChanges.whileRedrawing, 0);
  EXPECT_TRUE(treeChanges.redrawTurnedOn);
  paintPending();
  EXPECT_EQ(staleIn(tree()), "");

  recordTreeChanges();
  hideEveryDomain(false);
  refreshViews(kRefreshCacheRoot | kRefreshList);
  EXPECT_EQ(childTexts(rootItem()), shown) << "back in their order";
  EXPECT_EQ(selectedText(), "Netscape Cache");
  EXPECT_EQ(listCount(), 600);
  EXPECT_EQ(treeChanges.inserted, 200);
  EXPECT_EQ(treeChanges.whileRedrawing, 0);
  EXPECT_TRUE(treeChanges.redrawTurnedOn);
  paintPending();
  EXPECT_EQ(staleIn(tree()), "");

  // A refresh that changes nothing leaves the tree as it was.
  recordTreeChanges();
  refreshViews(kRefreshCacheRoot);
  EXPECT_EQ(treeChanges.inserted + treeChanges.deleted, 0);
  EXPECT_FALSE(treeChanges.redrawTurnedOn) << "nothing to redraw";
}
