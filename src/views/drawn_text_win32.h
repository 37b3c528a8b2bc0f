#pragma once
#include <windows.h>

// A line of text laid out with the advances its glyphs are drawn with, so
// that what is measured is what is drawn. Wine reports wider advances
// (GetTextExtentPoint32A, GetCharWidth32A) than it draws its monochrome
// glyphs with: a header's "Last Access" measures 61 pixels and is drawn in
// 56. The glyph bitmaps carry the drawing advances; a font that has none
// (a raster font) keeps the reported ones. The device context's font is the
// one measured and drawn.
class DrawnText {
 public:
  // At most kCapacity bytes of the text are laid out.
  static constexpr int kCapacity = 260;

  DrawnText(HDC dc, const char* text, int length);
  DrawnText(const DrawnText&) = delete;
  DrawnText& operator=(const DrawnText&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // ExtTextOutA at (x, y) with the options and clip rectangle given.
  void draw(HDC dc, int x, int y, UINT options, const RECT* clip) const;

 private:
  const char* text_;
  int length_;
  int width_ = 0;
  int height_ = 0;
  bool advancesKnown_ = false;
  INT advances_[kCapacity];
};
