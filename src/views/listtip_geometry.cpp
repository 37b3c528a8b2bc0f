/*
 * Works out where tips go and which texts need one. For a list, locateListCell turns a mouse point
 * into a cell and its text rectangle, and offerListText decides from that rectangle whether a tip
 * is due; treeTipTextRect decides the same for a tree item. The functions keep no state, and those
 * with an output pointer write to it just when they return true.
 */
#include "views/listtip_geometry.h"

bool isRectEmpty(const TipRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool rectContains(const TipRect& rect, TipPoint point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

TipRect intersectRects(const TipRect& a, const TipRect& b) {
  TipRect common = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                    a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (isRectEmpty(common)) return TipRect{0, 0, 0, 0};
  return common;
}

TipPlacement placeTip(const TipRect& textRect, int32_t textWidth, int32_t textHeight, TipPoint clientOrigin,
                      int32_t screenWidth) {
  // The text is drawn at (2, 2) inside the tip: 2 pixels of edge and room on
  // the left and top, 2 and 1 on the right and bottom.
  TipPlacement tip;
  tip.x = clientOrigin.x + textRect.left - 2;
  // Centres the text vertically: a 16-pixel rectangle and a 13-pixel text give 3 / 2 = 1 pixel
  // down, less the 2 of edge.
  tip.y = clientOrigin.y + textRect.top + (rectHeight(textRect) - textHeight) / 2 - 2;
  tip.width = textWidth + 4;
  tip.height = textHeight + 3;
  if (tip.x + tip.width > screenWidth) tip.x = screenWidth - tip.width;
  // The left clamp comes last so that it wins for a tip wider than the screen: 900 on 800 gives
  // -100, then 0.
  if (tip.x < 0) tip.x = 0;
  return tip;
}

bool locateListCell(const ListColumns& columns, const ListRows& rows, TipPoint point, ListCell* found) {
  const TipRect& top = rows.topRowBounds;
  int32_t rowHeight = rectHeight(top);
  if (columns.count <= 0 || rows.itemCount <= 0 || rowHeight <= 0) return false;
  if (point.x >= top.right || point.x < top.left || point.y < top.top) return false;
  // With row 5 on top at y 20 and rows 16 high, y 55 gives 5 + 35 / 16 = row 7. The checks above
  // keep the divisor positive and the difference from going negative.
  int32_t row = rows.topIndex + (point.y - top.top) / rowHeight;
  if (row >= rows.itemCount) return false;

  ListCell cell;
  cell.row = row;
  cell.cell.top = top.top + (row - rows.topIndex) * rowHeight;
  cell.cell.bottom = cell.cell.top + rowHeight;
  int32_t left = top.left;
  int32_t column = 0;
  while (column < columns.count && left + columns.widths[column] <= point.x) left += columns.widths[column++];
  if (column == columns.count) return false;
  cell.column = column;
  cell.cell.left = left;
  cell.cell.right = left + columns.widths[column];

  // A margin of 2 insets the first column by 2 and the others by 6 at each end; the icon offset
  // applies on the left alone.
  int32_t inset = column == 0 ? columns.margin : 3 * columns.margin;
  cell.textRect = cell.cell;
  cell.textRect.left += inset + (column == 0 ? columns.firstColumnOffset : 0);
  cell.textRect.right -= inset;
  *found = cell;
  return true;
}

bool offerListText(const TipRect& textRect, ColumnAlignment alignment, int32_t textWidth, int32_t clientWidth,
                   TipRect* offered) {
  int32_t room = rectWidth(textRect);
  if (textWidth > room) {
    *offered = textRect;
    return true;
  }
  TipRect placed = textRect;
  switch (alignment) {
    case kAlignRight:
      placed.left = placed.right - textWidth;
      break;
    case kAlignCentre:
      // An odd remainder leaves the rectangle a pixel wider than the text: room 51 and width 40
      // take 5 from each side, leaving 41.
      placed.left += (room - textWidth) / 2;
      placed.right -= (room - textWidth) / 2;
      break;
    default:
      placed.right = placed.left + textWidth;
      break;
  }
  bool whollyOutside = placed.right < 0 || placed.left >= clientWidth;
  bool partlyOutside = placed.left < 0 || placed.right > clientWidth;
  if (whollyOutside || !partlyOutside) return false;
  *offered = placed;
  return true;
}

bool treeTipTextRect(const TipRect& line, const TipRect& itemText, int32_t border, TipRect* tipText) {
  TipRect text = itemText;
  text.left += border;
  text.right -= border;
  if (text.left >= line.left && text.right <= line.right) return false;
  if (text.right <= line.left) {
    text.left = 0;
  } else if (text.left >= line.right) {
    text.left = line.right - border;
  }
  *tipText = text;
  return true;
}
