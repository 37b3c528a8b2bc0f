/*
 * Checks the tip geometry with tables of literal rectangles, so no window is needed. The tests
 * cover separate steps: finding the list cell under a point, deciding whether a list text or a
 * tree text needs a tip and at which rectangle, and placing the tip on the screen. A table is run
 * in a loop that names the current case through SCOPED_TRACE, and whole rectangles are compared
 * with rectIs. No state passes from one test to another, so their order does not matter.
 */
#include "views/listtip_geometry.h"

#include <gtest/gtest.h>

namespace {

bool sameRect(const TipRect& a, const TipRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult rectIs(const TipRect& actual, const TipRect& expected) {
  // An AssertionResult lets EXPECT_TRUE print the edges of both rectangles; with the bare bool a
  // failure would say only that the value was false.
  if (sameRect(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << actual.left << ", " << actual.top << ", " << actual.right << ", "
                                       << actual.bottom << "} instead of {" << expected.left << ", " << expected.top
                                       << ", " << expected.right << ", " << expected.bottom << "}";
}

}  // namespace

TEST(ListTipGeometry, TipCoversTheTextAndStaysOnTheScreen) {
  struct Case {
    const char* what;
    TipRect text;
    int32_t textWidth, textHeight;
    TipPoint origin;
    TipPlacement expected;
  };
  // The frame takes 2 pixels off x and adds 4 to the width: 100 + 10 - 2 = 108 and 104. The text
  // is centred on its line: 200 + 20 + (16 - 13) / 2 - 2 = 219. In the second case (10 - 13) / 2
  // must give -1; rounding down would make y 16 instead of 17. At the right edge x becomes 1280 -
  // 104 = 1176. For a width of 2004 that would be -724, so the limit at 0 has to win over the
  // shift.
  const Case cases[] = {
      {"centred on the line, 2 pixels of frame", {10, 20, 60, 36}, 100, 13, {100, 200}, {108, 219, 104, 16}},
      {"text taller than its line: the half is truncated", {10, 20, 60, 30}, 40, 13, {0, 0}, {8, 17, 44, 16}},
      {"past the right screen edge: shifted to end there", {10, 0, 60, 16}, 100, 13, {1200, 0}, {1176, -1, 104, 16}},
      {"at the left edge: never a negative x", {-30, 0, 20, 16}, 40, 13, {0, 0}, {0, -1, 44, 16}},
      {"wider than the screen: starts at 0", {10, 0, 60, 16}, 2000, 13, {0, 0}, {0, -1, 2004, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 1280 is the screen width. Only x is held to the screen: y stays -1 where the line starts at
    // 0.
    TipPlacement tip = placeTip(c.text, c.textWidth, c.textHeight, c.origin, 1280);
    EXPECT_EQ(tip.x, c.expected.x);
    EXPECT_EQ(tip.y, c.expected.y);
    EXPECT_EQ(tip.width, c.expected.width);
    EXPECT_EQ(tip.height, c.expected.height);
  }
}

TEST(ListTipGeometry, ListCellFromRowHeightColumnWidthsAndInsets) {
  // Three columns, the list scrolled 20 pixels to the right, item 4 on top.
  ListColumns columns = {3, {100, 60, 80}, {kAlignLeft, kAlignRight, kAlignLeft}, 18, 2};
  // The bounds of the top row carry both the scrolling, in left = -20, and the row height, 37 - 20
  // = 17.
  ListRows rows = {4, {-20, 20, 220, 37}, 10};
  struct Case {
    const char* what;
    TipPoint point;
    bool found;
    int32_t row, column;
    TipRect cell, text;
  };
  // The column edges fall at -20, 80, 140 and 220. For y = 60, (60 - 20) / 17 = 2 gives row 4 + 2
  // = 6, whose top is 20 + 2 * 17 = 54. Text in the first column starts at -20 + 2 + 18 = 0 and
  // ends one margin before the edge; the others lose 3 * 2 = 6 pixels on both sides. At y = 122
  // the row would be 10, one past the last item.
  const Case cases[] = {
      {"first column: margin and icon offset", {50, 25}, true, 4, 0, {-20, 20, 80, 37}, {0, 20, 78, 37}},
      {"third row, second column: three margins", {90, 60}, true, 6, 1, {80, 54, 140, 71}, {86, 54, 134, 71}},
      {"a column's right edge belongs to the next", {80, 25}, true, 4, 1, {80, 20, 140, 37}, {86, 20, 134, 37}},
      {"last pixel of the last column", {219, 25}, true, 4, 2, {140, 20, 220, 37}, {146, 20, 214, 37}},
      {"last item", {10, 121}, true, 9, 0, {-20, 105, 80, 122}, {0, 105, 78, 122}},
      {"at the row's right edge", {220, 25}, false, 0, 0, {}, {}},
      {"below the last item", {10, 122}, false, 0, 0, {}, {}},
      {"above the top row", {10, 19}, false, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListCell cell = {};
    ASSERT_EQ(locateListCell(columns, rows, c.point, &cell), c.found);
    // On a miss only the result counts; the contents of the cell are not looked at.
    if (!c.found) continue;
    EXPECT_EQ(cell.row, c.row);
    EXPECT_EQ(cell.column, c.column);
    EXPECT_TRUE(rectIs(cell.cell, c.cell));
    EXPECT_TRUE(rectIs(cell.textRect, c.text));
  }
}

// A set-up that works is spoiled in one place at a time, so a false result has a single cause.
TEST(ListTipGeometry, NoListCellWithoutColumnsItemsOrRowsOrRightOfTheLastColumn) {
  ListColumns columns = {2, {100, 60}, {}, 0, 2};
  ListRows rows = {0, {0, 0, 300, 17}, 5};
  ListCell cell;
  EXPECT_TRUE(locateListCell(columns, rows, {150, 5}, &cell));
  // The row reaches to 300 but the columns end at 100 + 60 = 160, so this point is in the row and
  // in no column.
  EXPECT_FALSE(locateListCell(columns, rows, {160, 5}, &cell)) << "row wider than its columns";
  ListColumns none = columns;
  none.count = 0;
  EXPECT_FALSE(locateListCell(none, rows, {10, 5}, &cell));
  ListRows empty = rows;
  empty.itemCount = 0;
  EXPECT_FALSE(locateListCell(columns, empty, {10, 5}, &cell));
  ListRows flat = rows;
  // The row height is now 0, from which no row number can be computed.
  flat.topRowBounds.bottom = flat.topRowBounds.top;
  EXPECT_FALSE(locateListCell(columns, flat, {10, 0}, &cell));
}

TEST(ListTipGeometry, CellTextOfferedWhenWiderOrPartlyScrolledOutOfTheClientArea) {
  const int32_t clientWidth = 200;
  struct Case {
    const char* what;
    TipRect text;
    ColumnAlignment alignment;
    int32_t width;
    bool offered;
    TipRect at;
  };
  // A text wider than its rectangle is offered at the whole rectangle. A narrower one is laid out
  // by its alignment first and offered only if a client edge cuts it: 40 pixels right-aligned to
  // 20 start at -20. When centred, (60 - 31) / 2 = 14 comes off both sides, so -40 to 20 becomes
  // -26 to 6, one pixel wider than the text.
  const Case cases[] = {
      {"fits, left-aligned", {10, 0, 60, 17}, kAlignLeft, 40, false, {}},
      {"fits exactly", {10, 0, 60, 17}, kAlignLeft, 50, false, {}},
      {"one pixel too wide: the whole text rectangle", {10, 0, 60, 17}, kAlignLeft, 51, true, {10, 0, 60, 17}},
      {"too wide, right-aligned: still the text rectangle", {10, 0, 60, 17}, kAlignRight, 70, true, {10, 0, 60, 17}},
      {"right-aligned size that fits inside", {10, 0, 60, 17}, kAlignRight, 30, false, {}},
      {"right-aligned size half scrolled out on the left", {-30, 0, 20, 17}, kAlignRight, 40, true, {-20, 0, 20, 17}},
      {"right-aligned size wholly out on the left", {-80, 0, -30, 17}, kAlignRight, 20, false, {}},
      {"left-aligned, cut by the right client edge", {180, 0, 230, 17}, kAlignLeft, 30, true, {180, 0, 210, 17}},
      {"ends exactly at the right client edge", {150, 0, 200, 17}, kAlignRight, 30, false, {}},
      {"starts at the right client edge", {200, 0, 250, 17}, kAlignLeft, 30, false, {}},
      {"centred, spare room halved", {-40, 0, 20, 17}, kAlignCentre, 31, true, {-26, 0, 6, 17}},
      {"centred inside", {10, 0, 60, 17}, kAlignCentre, 20, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TipRect at = {};
    ASSERT_EQ(offerListText(c.text, c.alignment, c.width, clientWidth, &at), c.offered);
    if (c.offered) {
      EXPECT_TRUE(rectIs(at, c.at));
    }
  }
}

TEST(ListTipGeometry, TreeTextOutsideItsLineGetsATipRectangle) {
  const TipRect line = {0, 0, 150, 18};
  struct Case {
    const char* what;
    TipRect itemText;
    bool offered;
    TipRect at;
  };
  // The border of 2 comes off left and right before the comparison, so -2 to 152 becomes 0 to 150
  // and fits. For a text wholly outside only the left edge moves: 162 becomes 150 - 2 = 148 while
  // the right edge stays 218.
  const Case cases[] = {
      {"within the line", {20, 0, 100, 18}, false, {}},
      {"within once the border is taken off", {-2, 0, 152, 18}, false, {}},
      {"cut on the right: stays over the text", {100, 0, 180, 18}, true, {102, 0, 178, 18}},
      {"cut on the left: stays over the text", {-20, 0, 60, 18}, true, {-18, 0, 58, 18}},
      {"wholly left of the line: starts at 0", {-60, 0, -10, 18}, true, {0, 0, -12, 18}},
      {"wholly right of the line: starts at its right edge", {160, 0, 220, 18}, true, {148, 0, 218, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TipRect at = {};
    ASSERT_EQ(treeTipTextRect(line, c.itemText, 2, &at), c.offered);
    if (c.offered) {
      EXPECT_TRUE(rectIs(at, c.at));
    }
  }
}

// Rectangles that do not meet give all zeros, not crossed edges. Left and top belong to a
// rectangle, right and bottom do not, so neighbouring cells share no pixel.
TEST(ListTipGeometry, RectanglesMeetAsTheSystemsDo) {
  EXPECT_TRUE(rectIs(intersectRects({-10, 5, 50, 30}, {0, 0, 40, 20}), {0, 5, 40, 20}));
  EXPECT_TRUE(rectIs(intersectRects({-10, 5, -1, 30}, {0, 0, 40, 20}), {0, 0, 0, 0}));
  EXPECT_TRUE(rectContains({0, 0, 10, 10}, {0, 0}));
  EXPECT_FALSE(rectContains({0, 0, 10, 10}, {10, 5}));
  EXPECT_FALSE(rectContains({0, 0, 10, 10}, {5, 10}));
}
