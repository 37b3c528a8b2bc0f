#pragma once
#include <stdint.h>

// The arithmetic of the listtips, free of any window: where a tip goes, which
// list cell is under the mouse and whether its text is clipped, and the tree's
// rule for a clipped item text. Coordinates are the control's client
// coordinates unless a name says otherwise.

// A rectangle with the layout of the system's RECT: right and bottom are
// exclusive.
struct TipRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct TipPoint {
  int32_t x;
  int32_t y;
};

inline int32_t rectWidth(const TipRect& rect) { return rect.right - rect.left; }
inline int32_t rectHeight(const TipRect& rect) { return rect.bottom - rect.top; }
bool isRectEmpty(const TipRect& rect);
bool rectContains(const TipRect& rect, TipPoint point);
// The common part of two rectangles; all zero when they do not meet, as the
// system's IntersectRect gives it.
TipRect intersectRects(const TipRect& a, const TipRect& b);

// Screen position and size of a tip whose text, of the measured size, is
// drawn at (2, 2) inside it so that it covers `textRect` exactly.
// `clientOrigin` is where the control's client area starts on the screen.
// A tip that would pass the screen's right edge is moved left to end there,
// and it never starts left of 0.
struct TipPlacement {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
TipPlacement placeTip(const TipRect& textRect, int32_t textWidth, int32_t textHeight, TipPoint clientOrigin,
                      int32_t screenWidth);

// What the list knows of its report-view columns, measured once and kept until
// a column, image list, size or style change.
constexpr int32_t kListTipMaxColumns = 10;
enum ColumnAlignment : uint8_t { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };
struct ListColumns {
  int32_t count;  // -1 while not measured
  int32_t widths[kListTipMaxColumns];
  uint8_t alignments[kListTipMaxColumns];  // the low two bits of the column format
  int32_t firstColumnOffset;               // icon widths in front of the first column's text
  int32_t margin;                          // 2 x the border width
};

// The list's rows as the control reports them: the bounds of the top visible
// row and how many items there are.
struct ListRows {
  int32_t topIndex;
  TipRect topRowBounds;
  int32_t itemCount;
};

struct ListCell {
  int32_t row;
  int32_t column;
  TipRect cell;      // the whole cell of that row and column
  TipRect textRect;  // the cell less its insets: where the control draws the text
};

// The cell under `point`, or false when the point is on no cell (right of the
// row or of the last column, above the top row, beyond the last item).
bool locateListCell(const ListColumns& columns, const ListRows& rows, TipPoint point, ListCell* found);

// Whether a cell text of the given width deserves a tip, and the rectangle to
// show it at: the whole text rectangle when the text is wider than it;
// otherwise the text as the column's alignment places it, offered only when
// it is partly (not wholly) outside the client area horizontally.
bool offerListText(const TipRect& textRect, ColumnAlignment alignment, int32_t textWidth, int32_t clientWidth,
                   TipRect* offered);

// The tree's rule. `itemText` is the item's text rectangle as the control
// gives it, `line` the item's whole line, `border` 2 x the border width. The
// text rectangle is shrunk by `border` at both ends; false when it then lies
// within the line (no tip). Otherwise *tipText is the rectangle to show the
// tip at: a text wholly left of the line starts at 0, one wholly right of it
// at the line's right edge less `border`.
bool treeTipTextRect(const TipRect& line, const TipRect& itemText, int32_t border, TipRect* tipText);
