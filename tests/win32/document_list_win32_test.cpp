/*
 * Exercises the document list in the main window: its sorting, filters, header drawing, selection
 * statistics, view styles and keys. Tests drive it with menu commands, hand-made notifications or
 * real key presses, then read back the control's items, the program settings and the status bar.
 * Most work on a fixed cache of nine documents listed from the root, whose domains are prepared
 * beforehand so that titles are known; one test lists them unprepared to check the later resort.
 * The header tests go further and compare painted pixels with the arrow bitmap.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "cache/preparation.h"
#include "real_input_win32.h"
#include "resource.h"
#include "views/domain_order.h"
#include "views_fixture_win32.h"
#include "window_pixels_win32.h"

namespace {

constexpr int kAllDocuments = 9;
// One term for each document, 63785 in all. Tests that select a few expect partial sums, such as
// 1000 + 60000 = 61000.
constexpr int64_t kAllSizes = 1000 + 2000 + 400 + 300 + 50 + 60000 + 10 + 20 + 5;

// The control keeps the state image's one-based index in bits 12 to 15 of the item state, so the
// shift yields the index itself, 0 for no image.
UINT stateImageOf(HWND list, int item) {
  return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK)) >> 12;
}

constexpr int kSizeColumn = 4;

// Formats with the program's own function, so the status bar tests check which size is shown and
// not how it is written.
std::string sizeText(int64_t size) {
  char text[96];
  formatTotalSize(size, text, sizeof text);
  return text;
}

}  // namespace

// The whole cache listed from the root, every domain prepared first so
// that the titles are read.
class DocumentListTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (HasFatalFailure()) return;
    for (int32_t i = 0; i < store().cacheRoot.count(); ++i) prepareDomain(&store(), store().cacheRoot.domain(i));
    selectCacheRoot();
  }

  // Sends the main window the notification that a click on a column header leads to, without
  // moving the mouse. Columns count from 0; iItem is -1 because no item is involved.
  void columnClick(int column) {
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = list();
    click.hdr.idFrom = kDocumentListId;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    SendMessageA(window, WM_NOTIFY, kDocumentListId, reinterpret_cast<LPARAM>(&click));
  }

  // Every neighbouring pair is in the order of the key.
  void expectSortedBy(int32_t key) {
    // Checking neighbours is enough for the whole list, and a result of 0 lets equal documents
    // stand in either order. A list of fewer than two items passes unchecked, so the tests assert
    // the count first.
    for (int i = 1; i < listCount(); ++i) {
      EXPECT_LE(compareDocuments(*listDocument(i - 1), *listDocument(i), key), 0)
          << "key " << key << " at " << i << ": " << listDocument(i - 1)->name() << " / " << listDocument(i)->name();
    }
  }
};

TEST_F(DocumentListTest, TheRootListsEveryDocumentSortedByTitle) {
  ASSERT_EQ(listCount(), kAllDocuments);
  expectSortedBy(1);
  EXPECT_EQ(cellText(0, 0), "a.gif");
  EXPECT_EQ(cellText(0, 1), "image/gif");
  EXPECT_EQ(cellText(0, 2), "http://images.alpha.com/a.gif");
  EXPECT_EQ(cellText(0, 3), "M0000007.GIF");
  EXPECT_EQ(cellText(0, 4), "1 KB");
  EXPECT_EQ(cellText(0, 6), "") << "no seventh column";
}

TEST_F(DocumentListTest, EveryColumnSortsBothWaysAndTheDateStartsNewest) {
  // The key is the column plus one, negative for descending. Sorting starts at key 1, so the first
  // click on column 0 reverses it to -1. A click on another column starts ascending, as from -1 to
  // 2, except for the date in column 5, which starts at -6; a second click flips the sign.
  struct Step {
    int column;
    int32_t key;
  } steps[] = {
      {0, -1}, {0, 1}, {1, 2}, {1, -2}, {2, 3}, {2, -3}, {3, 4}, {3, -4}, {4, 5}, {4, -5}, {5, -6}, {5, 6},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    columnClick(step.column);
    EXPECT_EQ(programSettings().documentSortKey, step.key);
    ASSERT_EQ(listCount(), kAllDocuments);
    expectSortedBy(step.key);
  }
  // The loop left the list sorted by date, so the first command sorts by size ascending, with the
  // 5 byte document on top, and the second reverses it to put the 60000 byte one there.
  command(IDM_SORT_BY_SIZE);
  EXPECT_EQ(listDocument(0)->size(), 5);
  command(IDM_SORT_BY_SIZE);
  EXPECT_EQ(listDocument(0)->size(), 60000);
  command(IDM_SORT_BY_DATE);
  EXPECT_STREQ(listDocument(0)->name(), "http://images.alpha.com/a.gif") << "newest first";
}

TEST_F(DocumentListTest, TheHeaderIsOwnerDrawnAndKeepsItsJustification) {
  HWND header = reinterpret_cast<HWND>(SendMessageA(list(), LVM_GETHEADER, 0, 0));
  ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), kDocumentColumnCount);
  for (int i = 0; i < kDocumentColumnCount; ++i) {
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW) << i;
    // Owner drawing is a flag beside the justification bits, so switching it on must leave them as
    // they were: right for the size column, left for the others.
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, i == 4 ? HDF_RIGHT : HDF_LEFT) << i;
  }
}

namespace {

// The two 8 x 8 arrows of the header as the program loads them (the greys
// mapped to the system colours).
struct SortArrows {
  // Row first, then column: 0 to 7 hold the ascending arrow, 8 to 15 the descending one.
  COLORREF pixels[8][16];
  int firstInkColumn[2];  // of each arrow, from its left edge
  SortArrows() {
    HBITMAP bitmap = CreateMappedBitmap(GetModuleHandleA(nullptr), IDB_SORT_ARROWS, 0, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Starts one past the last column, so that the first ink found is lower; it stays 8 for an
    // arrow without ink.
    for (int arrow = 0; arrow < 2; ++arrow) firstInkColumn[arrow] = 8;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        pixels[y][x] = GetPixel(dc, x, y);
        // Splits the column of the double-width bitmap into arrow and offset: x = 10 is column 2
        // of arrow 1. The minimum is taken over the rows.
        if (pixels[y][x] != face && x % 8 < firstInkColumn[x / 8]) firstInkColumn[x / 8] = x % 8;
      }
    }
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

}  // namespace

// The header as the user sees it, read back pixel by pixel.
class DocumentHeaderPixels : public DocumentListTest {
 protected:
  void SetUp() override {
    DocumentListTest::SetUp();
    if (HasFatalFailure()) return;
    header_ = reinterpret_cast<HWND>(SendMessageA(list(), LVM_GETHEADER, 0, 0));
    // Room for all six columns at their default widths.
    programSettings().treeWidth = 40;
    relayout();
  }
  WindowPixels paintedHeader() {
    // RDW_UPDATENOW paints before the call returns, so the pixels show the current sort state and
    // not what was there before a pending paint.
    RedrawWindow(header_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return WindowPixels(header_);
  }
  RECT itemRect(int column) const {
    RECT r;
    SendMessageA(header_, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // The leftmost and rightmost columns of the item's inside (2 pixels in)
  // that are not plain face colour; {-1, -1} for none.
  static std::pair<int, int> inkColumns(const WindowPixels& pixels, const RECT& item, int from, int to = -1) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::pair<int, int> ink(-1, -1);
    // The end is exclusive and defaults to the inside's right edge. The start is taken as given: a
    // caller that passes item.left may get the item's border as the first column, and so uses only
    // the second value.
    if (to < 0) to = item.right - 2;
    for (int x = from; x < to; ++x) {
      for (int y = item.top + 2; y < item.bottom - 2; ++y) {
        if (pixels.at(x, y) == face) continue;
        if (ink.first < 0) ink.first = x;
        ink.second = x;
        // One pixel is enough to mark a column as ink.
        break;
      }
    }
    return ink;
  }
  // Whether the 8 x 8 arrow stands with its left edge at x, vertically
  // centred in the item's inside.
  bool arrowAt(const WindowPixels& pixels, const RECT& item, int x, bool descending) const {
    // Leaves out the 2 pixel edges and halves what the 8 pixel arrow does not need: in an item
    // from 0 to 20, y is 2 + (20 - 4 - 8) / 2 = 6.
    int y = item.top + 2 + (item.bottom - item.top - 4 - 8) / 2;
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        // Background pixels have to match too, so text or an edge running into the arrow's square
        // makes this false.
        if (pixels.at(x + column, y + row) != arrows_.pixels[row][column + (descending ? 8 : 0)]) return false;
      }
    }
    return true;
  }
  // Where the arrow drawn after the text of a left-justified item stands:
  // the text's ink is read while another column is the sorted one.
  void expectArrowFourPixelsAfterTheText(int column, int sortCommand, bool descending) {
    SCOPED_TRACE(testing::Message() << "column " << column);
    RECT item = itemRect(column);
    command(column == 0 ? IDM_SORT_BY_TYPE : IDM_SORT_BY_TITLE);
    std::pair<int, int> text = inkColumns(paintedHeader(), item, item.left);
    ASSERT_GE(text.second, 0) << "the header text is drawn";
    command(sortCommand);
    // Repeating a sort command reverses it. The first call may already give the wanted direction,
    // as with the date, which starts descending; otherwise the second one does.
    if ((programSettings().documentSortKey < 0) != descending) command(sortCommand);
    WindowPixels sorted = paintedHeader();
    std::pair<int, int> arrow = inkColumns(sorted, item, text.second + 1);
    ASSERT_GE(arrow.first, 0) << "an arrow is drawn";
    // Ink may begin some columns inside the arrow's square. If it begins at column 1 and is seen
    // at x = 60, the square starts at 59.
    int arrowX = arrow.first - arrows_.firstInkColumn[descending ? 1 : 0];
    // The text's last glyph may end a pixel or two before its advance.
    int gap = arrowX - (text.second + 1);
    EXPECT_GE(gap, 4);
    EXPECT_LE(gap, 6);
    EXPECT_TRUE(arrowAt(sorted, item, arrowX, descending));
    // The opposite arrow must not match at the same place, or the check above would say nothing
    // about the direction.
    EXPECT_FALSE(arrowAt(sorted, item, arrowX, !descending));
  }

  HWND header_ = nullptr;
  SortArrows arrows_;
};

TEST_F(DocumentHeaderPixels, TheArrowFollowsTheTextByFourPixelsPointingTheSortDirection) {
  expectArrowFourPixelsAfterTheText(0, IDM_SORT_BY_TITLE, false);
  expectArrowFourPixelsAfterTheText(0, IDM_SORT_BY_TITLE, true);
  expectArrowFourPixelsAfterTheText(2, IDM_SORT_BY_URL, false);
  // Last Access at its default width of 80, dates newest first.
  ASSERT_EQ(itemRect(5).right - itemRect(5).left, 80);
  expectArrowFourPixelsAfterTheText(5, IDM_SORT_BY_DATE, true);
}

TEST_F(DocumentHeaderPixels, TheRightJustifiedColumnHasItsArrowAtTheRightEdge) {
  RECT item = itemRect(kSizeColumn);
  command(IDM_SORT_BY_SIZE);
  WindowPixels sorted = paintedHeader();
  // The 12 pixels are the arrow's 8 and a margin of 4 to the inside's right edge.
  EXPECT_TRUE(arrowAt(sorted, item, item.right - 2 - 12, false));
  // The text moved left to make room: it ends 16 pixels from the inside's
  // edge, where it ended 4 pixels from it unsorted.
  std::pair<int, int> text = inkColumns(sorted, item, item.left, item.right - 2 - 12);
  // The 16 pixels are the arrow's 12 and a gap of 4; 3 more allow for a last glyph that ends
  // before its advance. With the item's right edge at 300, the arrow starts at 286 and the text's
  // last ink lies between 279 and 281.
  EXPECT_GE(text.second, item.right - 2 - 16 - 3);
  EXPECT_LT(text.second, item.right - 2 - 16);
  command(IDM_SORT_BY_TITLE);
  std::pair<int, int> unsorted = inkColumns(paintedHeader(), item, item.left);
  // Without an arrow only the margin of 4 remains: with the right edge at 300, the last ink lies
  // between 291 and 293.
  EXPECT_GE(unsorted.second, item.right - 2 - 4 - 3);
  EXPECT_LT(unsorted.second, item.right - 2 - 4);
}

TEST_F(DocumentHeaderPixels, AColumnTooNarrowForItsArrowShowsNone) {
  for (int column : {kSizeColumn, 0}) {
    SCOPED_TRACE(testing::Message() << "column " << column);
    // Less the 2 pixel edges, 12 leaves an inside of 8: as wide as the arrow, with nothing left
    // for its margin.
    ListView_SetColumnWidth(list(), column, 12);
    RECT item = itemRect(column);
    command(column == 0 ? IDM_SORT_BY_TITLE : IDM_SORT_BY_SIZE);
    WindowPixels sorted = paintedHeader();
    // Searches beyond the item's edges as well, so that an arrow spilling into the next column is
    // found.
    for (int x = item.left - 8; x < item.right + 8; ++x) {
      EXPECT_FALSE(arrowAt(sorted, item, x, false)) << x;
      EXPECT_FALSE(arrowAt(sorted, item, x, true)) << x;
    }
    // The next column starts right there, and its own drawing is unharmed.
    command(column == 0 ? IDM_SORT_BY_TYPE : IDM_SORT_BY_DATE);
    EXPECT_GE(inkColumns(paintedHeader(), itemRect(column + 1), itemRect(column + 1).left).first, 0);
  }
}

TEST_F(DocumentListTest, FiltersAndDisplayAllChangeTheListInPlace) {
  Document* hidden = cacheDocument("http://a.zoo.org/index.html");
  hidden->addFlags(item_flags::kHidden);
  cacheDocument("http://www.zoo.com/lion.gif")->addFlags(item_flags::kDeleted);
  refreshViews(kRefreshCacheRoot | kRefreshList);
  ASSERT_EQ(listCount(), 7);
  EXPECT_EQ(indexOfUrl("http://a.zoo.org/index.html"), -1);

  // The selection of a document that stays listed survives every change.
  int kept = indexOfUrl("http://www.zoo.com/");
  // Sorting and filtering move items, so the document is looked up by URL again after each step.
  setSelected(kept, true);
  struct Step {
    int command;
    int count;
  } steps[] = {
      {IDM_TEXT_ONLY, 4},       // the gif, jpeg and zip go
      {IDM_WEB_PAGES_ONLY, 3},  // and the ftp text file
      {IDM_TEXT_ONLY, 5},       // the images come back: the ftp files stay away
      {IDM_DISPLAY_ALL, 8},     // everything but the deleted one
      {IDM_DISPLAY_ALL, 5},    {IDM_WEB_PAGES_ONLY, 7},
  };
  // Each command toggles one setting, and the filters add up. Display All overrides the Web filter
  // without clearing it: it shows 8, nine less the deleted one, and switching it off brings back
  // the 5 of before. Ending the Web filter then gives the 7 of the start.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    command(step.command);
    ASSERT_EQ(listCount(), step.count);
    EXPECT_EQ(documentListStatistics().items, step.count);
    int index = indexOfUrl("http://www.zoo.com/");
    ASSERT_GE(index, 0);
    EXPECT_TRUE(isSelected(index));
    expectSortedBy(programSettings().documentSortKey);
  }

  command(IDM_DISPLAY_ALL);
  int shown = indexOfUrl("http://a.zoo.org/index.html");
  ASSERT_GE(shown, 0);
  EXPECT_EQ(stateImageOf(list(), shown), 1u) << "the no-entry mark";
  EXPECT_EQ(stateImageOf(list(), kept), 0u);
  EXPECT_EQ(indexOfUrl("http://www.zoo.com/lion.gif"), -1) << "deleted documents never show";
  // Display All is still on, so the document stays listed and the refresh has to take the mark off
  // an item already there.
  hidden->clearFlags(item_flags::kHidden);
  refreshViews(kRefreshList);
  EXPECT_EQ(stateImageOf(list(), indexOfUrl("http://a.zoo.org/index.html")), 0u);
}

TEST_F(DocumentListTest, StatisticsFollowTheSelectionAndReachTheStatusBar) {
  EXPECT_EQ(statusText(0), "9 Object(s)");
  EXPECT_EQ(statusText(1), sizeText(kAllSizes));
  ListStatistics all = documentListStatistics();
  EXPECT_EQ(all.items, kAllDocuments);
  EXPECT_EQ(all.totalSize, kAllSizes);

  setSelected(indexOfUrl("http://www.zoo.com/"), true);
  setSelected(indexOfUrl("ftp://ftp.beta.net/pub/tools.zip"), true);
  // With a selection, both parts of the status bar describe the selected documents instead of the
  // whole list.
  EXPECT_EQ(statusText(0), "2 Object(s) selected");
  EXPECT_EQ(statusText(1), sizeText(61000));
  // Starting from -1 makes the search include item 0.
  int first = static_cast<int>(SendMessageA(list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  EXPECT_EQ(firstSelectedDocument(), listDocument(first));

  std::vector<std::string> visited;
  // The callback is a plain function pointer, so the lambda captures nothing and gets the vector
  // through the user pointer.
  forEachSelectedDocument(
      [](Document* document, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(document->name()); },
      &visited);
  ASSERT_EQ(visited.size(), 2u);
  EXPECT_LT(indexOfUrl(visited[0]), indexOfUrl(visited[1])) << "in list order";

  command(IDM_INVERT_SELECTION);
  EXPECT_EQ(GetFocus(), list());
  ListStatistics inverted = documentListStatistics();
  // Nine less the two selected before; their sizes, 63785 - 61000, leave 2785.
  EXPECT_EQ(inverted.selected, 7);
  EXPECT_EQ(inverted.selectedSize, kAllSizes - 61000);
  EXPECT_EQ(statusText(0), "7 Object(s) selected");

  command(IDM_SELECT_ALL);
  EXPECT_EQ(documentListStatistics().selected, kAllDocuments);
  EXPECT_EQ(documentListStatistics().selectedSize, kAllSizes);
  command(IDM_INVERT_SELECTION);
  EXPECT_EQ(documentListStatistics().selected, 0);
  // With nothing selected the text goes back to counting the whole list.
  EXPECT_EQ(statusText(0), "9 Object(s)");
  EXPECT_EQ(firstSelectedDocument(), nullptr);
}

TEST_F(DocumentListTest, SelectedHiddenAndDeletedAreCountedApart) {
  cacheDocument("http://www.zoo.com/")->addFlags(item_flags::kHidden);
  // Display All keeps hidden documents in the list, where they can be selected and counted.
  command(IDM_DISPLAY_ALL);
  ASSERT_EQ(listCount(), kAllDocuments);
  setSelected(indexOfUrl("http://www.zoo.com/"), true);
  setSelected(indexOfUrl("http://a.zoo.org/index.html"), true);
  ListStatistics s = documentListStatistics();
  EXPECT_EQ(s.selected, 2);
  EXPECT_EQ(s.selectedHidden, 1);
  EXPECT_EQ(s.selectedDeleted, 0);
  // The hidden document counts towards the size like any other: 1000 + 300.
  EXPECT_EQ(s.selectedSize, 1300);
}

TEST_F(DocumentListTest, ViewCommandsSwitchTheControlsStyle) {
  command(IDM_LIST);
  // The view type is a number in the masked bits and not a set of flags: LVS_LIST contains the bit
  // of LVS_REPORT, so the whole field is compared.
  EXPECT_EQ(GetWindowLongA(list(), GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
  EXPECT_FALSE(programSettings().optionFlags & settings_flags::kDetailsView);
  command(IDM_DETAILS);
  EXPECT_EQ(GetWindowLongA(list(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(programSettings().optionFlags & settings_flags::kDetailsView);
}

// An empty folder: Select All only moves the focus.
using DocumentListEmptyTest = ViewsTest;

TEST_F(DocumentListEmptyTest, SelectAllOnAnEmptyListOnlyFocusesIt) {
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) {
    Domain* domain = store().cacheRoot.domain(i);
    // Hiding every document empties the list while the cache stays full.
    for (int32_t j = 0; j < domain->count(); ++j) domain->document(j)->addFlags(item_flags::kHidden);
  }
  refreshViews(kRefreshCacheRoot | kRefreshList);
  ASSERT_EQ(listCount(), 0);
  // The focus starts elsewhere, so that its move to the list can be seen.
  SetFocus(tree());
  command(IDM_SELECT_ALL);
  EXPECT_EQ(GetFocus(), list());
  EXPECT_EQ(documentListStatistics().selected, 0);
  EXPECT_EQ(statusText(0), "0 Object(s)");
  // An empty list shows no size at all, not a zero.
  EXPECT_EQ(statusText(1), "");
}

using DocumentListResortTest = ViewsTest;

// The root lists the documents before their titles are read; the end of
// preparation rewrites every kept item and sorts again.
TEST_F(DocumentListResortTest, ThePendingResortOrdersTheTitlesReadMeanwhile) {
  selectCacheRoot();
  ASSERT_EQ(listCount(), kAllDocuments);
  int zoo = indexOfUrl("http://www.zoo.com/");
  setSelected(zoo, true);
  for (int32_t i = 0; i < store().cacheRoot.count(); ++i) prepareDomain(&store(), store().cacheRoot.domain(i));
  // Asks for the next list refresh to sort anew; the titles read just now may no longer fit the
  // order in which the documents were listed.
  markDocumentListForResort();
  refreshViews(kRefreshCacheRoot | kRefreshSearchResults | kRefreshList);
  ASSERT_EQ(listCount(), kAllDocuments);
  for (int i = 1; i < listCount(); ++i) EXPECT_LE(compareDocuments(*listDocument(i - 1), *listDocument(i), 1), 0);
  // The new order may have moved the document, so its old index is no longer good.
  zoo = indexOfUrl("http://www.zoo.com/");
  EXPECT_EQ(cellText(zoo, 0), "Zoo home");
  EXPECT_TRUE(isSelected(zoo)) << "the rewrite keeps the selection";
}

namespace {

// The commands the list sends to the main window, recorded on their way.
WNDPROC frameProcedure = nullptr;
// Points to the running test's vector; null while nothing is recorded.
std::vector<int>* sentCommands = nullptr;

// Put in front of the main window's own procedure. Every message is passed on, so the commands
// still take effect, which the sort key check at the end of the test relies on.
LRESULT CALLBACK recordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && sentCommands) sentCommands->push_back(LOWORD(wParam));
  return CallWindowProcA(frameProcedure, window, message, wParam, lParam);
}

// Changes the key table of this thread, which GetKeyState reads, without sending a key event. 0x80
// is the bit for a key that is down.
void setAltKey(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_MENU] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

}  // namespace

TEST_F(DocumentListTest, DoubleClicksOpenOrWithAltShowPropertiesAndHeaderClicksSort) {
  std::vector<int> commands;
  sentCommands = &commands;
  frameProcedure =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordCommands)));
  NMITEMACTIVATE click = {};
  click.hdr.hwndFrom = list();
  click.hdr.idFrom = kDocumentListId;
  click.hdr.code = NM_DBLCLK;
  click.iItem = 0;
  // Set explicitly, so that an Alt key left down in the table cannot turn the first double click
  // into the second case.
  setAltKey(false);
  SendMessageA(window, WM_NOTIFY, kDocumentListId, reinterpret_cast<LPARAM>(&click));
  setAltKey(true);
  SendMessageA(window, WM_NOTIFY, kDocumentListId, reinterpret_cast<LPARAM>(&click));
  setAltKey(false);
  columnClick(4);
  // The procedure and the pointer are put back before the vector goes out of scope, since the
  // window can still get messages after this test's body.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProcedure));
  sentCommands = nullptr;
  EXPECT_EQ(commands, (std::vector<int>{IDM_OPEN, IDM_PROPERTIES, IDM_SORT_BY_SIZE}));
  EXPECT_EQ(programSettings().documentSortKey, 5);
}

// The keys move the focus in a list of one document as in any other: the
// focused item is the selected one, and Enter then opens it.
TEST_F(DocumentListTest, TheKeysSelectTheOneDocumentOfADomain) {
  struct Case {
    const char* name;
    WORD key;
  };
  const Case cases[] = {{"Home", VK_HOME}, {"End", VK_END}, {"Down", VK_DOWN}, {"Up", VK_UP}, {"Space", VK_SPACE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selectDomain("10.0.0.2");
    ASSERT_EQ(listCount(), 1);
    SetForegroundWindow(window);
    SetFocus(list());
    // Each key has to start from an unselected item, or the check below would pass on the
    // selection left by the key before.
    setSelected(0, false);
    drainMessages();
    ASSERT_FALSE(isSelected(0));
    ASSERT_EQ(pressKey(c.key), 2u);
    // The key arrives through the message queue, so the item changes only while messages are
    // dispatched.
    pumpUntil(2000, [&] { return isSelected(0); });
    EXPECT_TRUE(isSelected(0));
    EXPECT_TRUE(SendMessageA(list(), LVM_GETITEMSTATE, 0, LVIS_FOCUSED) & LVIS_FOCUSED);
    EXPECT_EQ(documentListStatistics().selected, 1);
  }
  // Where the key leads elsewhere, the selection goes with the focus alone.
  selectDomain("www.zoo.com");
  ASSERT_EQ(listCount(), 3);
  SetFocus(list());
  LVITEMA focus = {};
  // The mask names both bits but the state sets one: item 0 gets the focus and loses any
  // selection. With item 2 selected next, focus and selection are apart, and Down has to move from
  // the focus, to item 1.
  focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  focus.state = LVIS_FOCUSED;
  SendMessageA(list(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
  setSelected(2, true);
  ASSERT_EQ(pressKey(VK_DOWN), 2u);
  pumpUntil(2000, [&] { return isSelected(1); });
  EXPECT_FALSE(isSelected(0));
  EXPECT_TRUE(isSelected(1));
  EXPECT_FALSE(isSelected(2));
  EXPECT_EQ(documentListStatistics().selected, 1);
}
