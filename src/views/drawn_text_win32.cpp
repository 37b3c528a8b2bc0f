/*
 * Measures a text at construction and keeps each character's advance, so that draw spaces the
 * characters just as they were measured. Both steps need the same font selected in the device
 * context.
 */
#include "views/drawn_text_win32.h"

DrawnText::DrawnText(HDC dc, const char* text, int length)
    : text_(text), length_(length < 0 ? 0 : (length > kCapacity ? kCapacity : length)) {
  SIZE reported = {0, 0};
  GetTextExtentPoint32A(dc, text_, length_, &reported);
  width_ = reported.cx;
  height_ = reported.cy;
  // Rows of 1 unit: the identity transformation of the glyph outlines.
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  int sum = 0;
  for (int i = 0; i < length_; ++i) {
    GLYPHMETRICS metrics = {};
    UINT character = static_cast<unsigned char>(text_[i]);
    // A bitmap font has no outlines and fails here; the extent measured above then stands, and
    // draw leaves the spacing to the system.
    if (GetGlyphOutlineA(dc, character, GGO_BITMAP, &metrics, 0, nullptr, &identity) == GDI_ERROR) return;
    advances_[i] = metrics.gmCellIncX;
    sum += metrics.gmCellIncX;
  }
  advancesKnown_ = true;
  width_ = sum;
}

void DrawnText::draw(HDC dc, int x, int y, UINT options, const RECT* clip) const {
  ExtTextOutA(dc, x, y, options, clip, text_, static_cast<UINT>(length_), advancesKnown_ ? advances_ : nullptr);
}
