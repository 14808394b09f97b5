// The page's pixels as plain raster: each operation writes what its
// definition says on a view of a store of pixel values and returns the
// rectangle it touched. Nothing here knows what the page held before, what
// is deferred or what a display has shown; that is the canvas's record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "device/page_geometry.h"

namespace sarvelina {

// A rectangle of pixels, its sides inclusive; empty when left > right or
// top > bottom.
struct PageRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool empty() const { return left > right || top > bottom; }
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

// A store of pixel values seen as lines of 640 from `origin`: the page, or
// a block of the same layout elsewhere (a row of the run cache).
struct PageView {
  static constexpr std::size_t kStride = kPageWidth;
  std::uint8_t* origin;
  std::uint8_t* at(int x, int y) const {
    return origin + static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x);
  }
};

namespace raster {

// A line's ends after cutting it to the page.
struct Segment {
  int x1;
  int y1;
  int x2;
  int y2;
};

// Cuts the line between two ends, anywhere, to the page; false when none of
// it lies on the page.
bool cutToPage(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Segment& out);
inline bool cutToPage(int x1, int y1, int x2, int y2, Segment& out) {
  const auto on = [](int x, int y) { return x >= 0 && x < kPageWidth && y >= 0 && y < kPageHeight; };
  if (!on(x1, y1) || !on(x2, y2))
    return cutToPage(std::int64_t{x1}, std::int64_t{y1}, std::int64_t{x2}, std::int64_t{y2}, out);
  out = {x1, y1, x2, y2};  // most lines lie on the page whole
  return true;
}
// The rectangle a cut line lies in.
inline PageRect bounds(const Segment& line) {
  return {line.x1 < line.x2 ? line.x1 : line.x2, line.y1 < line.y2 ? line.y1 : line.y2,
          line.x1 < line.x2 ? line.x2 : line.x1, line.y1 < line.y2 ? line.y2 : line.y1};
}
// The line's pixels (its ends on the page) in the colour.
PageRect line(PageView page, Segment line, std::uint8_t colour);
// The rectangle a circle's pixels on the page lie in (empty when none do).
PageRect circleBounds(int cx, int cy, int r);
// The circle of radius r (r >= 0) round the centre, its pixels off the page
// left out.
PageRect circle(PageView page, int cx, int cy, int r, std::uint8_t colour);
// Every pixel of the rectangle (on the page) in the colour.
PageRect box(PageView page, PageRect box, std::uint8_t colour);
// The pixels of the box (on the page) that the cover leaves showing.
PageRect boxOutside(PageView page, PageRect box, PageRect cover, std::uint8_t colour);
// The spans [64s, 64s + 63] of the band's lines (bit s of spans) set to 0.
PageRect clearSpans(PageView page, int band, unsigned spans);

// A run of a flood fill waiting for the row beside it to be searched.
struct FillSpan {
  std::int16_t y;
  std::int16_t left;
  std::int16_t right;
  std::int8_t direction;
};
// Every pixel 4-connected to the seed (on the page, not the border) without
// crossing a pixel of the border value becomes the paint. spans is the
// fill's working store, kept by the caller so that a fill need not allocate.
// Returns the whole rows from the first to the last it wrote on.
PageRect fill(PageView page, int x, int y, std::uint8_t paint, std::uint8_t border, std::vector<FillSpan>& spans);

// A row of glyph cells from the top-left pixel (left, top): opaque, ink in
// the colour and the rest 0; exclusive-or, the ink pixels XORed with it.
PageRect glyphRow(PageView page, int left, int top, std::string_view codes, std::uint8_t colour, GlyphMode mode);

// Copies a block of width x height pixels, its lines fromStride apart at
// from (never overlapping the view), to the view from (left, top).
PageRect copyBlock(PageView page, int left, int top, const std::uint8_t* from, std::size_t fromStride, int width,
                   int height);

// Text rows 2-24 (pixel rows 8-191) move up one row and row 24 becomes 0;
// row 25 stays.
PageRect scrollTextArea(PageView page);

}  // namespace raster
}  // namespace sarvelina
