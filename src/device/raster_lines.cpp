// Lines, circles and boxes on the page.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "device/raster.h"
#include "device/raster_stores.h"

namespace sarvelina::raster {

namespace {

constexpr int kLastX = kPageWidth - 1;
constexpr int kLastY = kPageHeight - 1;
constexpr int kSpanPixels = 64;

enum Outside : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

unsigned outsideCode(std::int64_t x, std::int64_t y) {
  unsigned code = 0;
  if (x < 0) code |= kLeft;
  if (x > kLastX) code |= kRight;
  if (y < 0) code |= kTop;
  if (y > kLastY) code |= kBottom;
  return code;
}

// numerator / denominator rounded to the nearest integer, halves away from zero.
std::int64_t divideRoundingAway(std::int64_t numerator, std::int64_t denominator) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const std::int64_t n = numerator < 0 ? -numerator : numerator;
  const std::int64_t d = denominator < 0 ? -denominator : denominator;
  const std::int64_t magnitude = (2 * n + d) / (2 * d);
  return negative ? -magnitude : magnitude;
}

// Where the line from (moving, movingOther) towards (fixed, fixedOther)
// crosses moving = edge, in the other coordinate. The whole part of the slope
// moves the end exactly; only the remainder's share is rounded, halves away
// from zero. Which pixel a cut line starts on depends on this rounding. The
// products need more than 32 bits for ends far off the page.
std::int64_t crossing(std::int64_t edge, std::int64_t moving, std::int64_t movingOther, std::int64_t fixed,
                      std::int64_t fixedOther) {
  const std::int64_t t = edge - moving;
  const std::int64_t d = fixed - moving;  // never 0: the ends straddle the edge
  const std::int64_t rise = fixedOther - movingOther;
  const std::int64_t q = rise / d;  // truncated toward zero
  const std::int64_t r = rise - q * d;
  return movingOther + q * t + divideRoundingAway(r * t, d);
}

struct End {
  std::int64_t x;
  std::int64_t y;
};

// Cuts the line to the page. Returns false when nothing of it is left.
bool cutEnds(End& first, End& second) {
  // Each move lands an end on an edge, nearer the other end; a handful
  // always suffices, the bound only guards against a rounding cycle.
  for (int moves = 0; moves < 16; ++moves) {
    const unsigned firstCode = outsideCode(first.x, first.y);
    const unsigned secondCode = outsideCode(second.x, second.y);
    if (firstCode == 0 && secondCode == 0) return true;
    if ((firstCode & secondCode) != 0) return false;
    const bool moveFirst = firstCode != 0;
    End& mover = moveFirst ? first : second;
    const End& other = moveFirst ? second : first;
    const unsigned code = moveFirst ? firstCode : secondCode;
    if (code & kLeft) {
      mover = {0, crossing(0, mover.x, mover.y, other.x, other.y)};
    } else if (code & kRight) {
      mover = {kLastX, crossing(kLastX, mover.x, mover.y, other.x, other.y)};
    } else if (code & kTop) {
      mover = {crossing(0, mover.y, mover.x, other.y, other.x), 0};
    } else {
      mover = {crossing(kLastY, mover.y, mover.x, other.y, other.x), kLastY};
    }
  }
  return false;
}

// The rows [top, bottom] of a box, its sides on the page.
void writeBoxRows(PageView page, int left, int top, int right, int bottom, std::uint8_t colour) {
  if (left > right || top > bottom) return;
  if (left == 0 && right == kLastX) {
    // Whole rows lie end to end: one run.
    std::memset(page.at(0, top), colour, static_cast<std::size_t>(kPageWidth * (bottom - top + 1)));
    return;
  }
  for (int y = top; y <= bottom; ++y) writeRun(page.at(left, y), right - left + 1, colour);
}

// Sets pixels [left, left + count) of a band's lines to 0; a short run of
// whole stores is written inline, where a call would cost more.
void clearColumns(PageView page, int top, int left, int count) {
  std::uint8_t* const topLeft = page.at(left, top);
  const auto bytes = static_cast<std::size_t>(count);
#if defined(__SSE2__)
  if (bytes <= 2 * kSpanPixels && bytes % 16 == 0) {
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t line = 0; line < kCellSize; ++line)
      for (std::size_t i = 0; i < bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(topLeft + line * PageView::kStride + i), zero);
    return;
  }
#endif
  for (std::size_t line = 0; line < kCellSize; ++line) std::memset(topLeft + line * PageView::kStride, 0, bytes);
}

// The page's pixels are taller than wide: the vertical radius is 107/256
// of the horizontal one.
int squeezed(int t) { return (107 * t + 128) / 256; }

}  // namespace

bool cutToPage(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Segment& out) {
  End first{x1, y1};
  End second{x2, y2};
  if (!cutEnds(first, second)) return false;
  out = {static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(second.x), static_cast<int>(second.y)};
  return true;
}

// Both ends lie on the page here, so every pixel of the line does too. The
// minor coordinate steps as soon as the exact line is a quarter of a pixel
// past the current one, hence the factors of four.
PageRect line(PageView page, const Segment segment, std::uint8_t colour) {
  int x1 = segment.x1;
  int y1 = segment.y1;
  int x2 = segment.x2;
  int y2 = segment.y2;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int ady = std::abs(dy);
  // The pixel is walked to by pointer: a step along x is one byte, along y
  // one line of the view; the pointer moves only between two pixels.
  std::uint8_t* at = page.at(x1, y1);
  const std::ptrdiff_t lineStep =
      dy >= 0 ? static_cast<std::ptrdiff_t>(PageView::kStride) : -static_cast<std::ptrdiff_t>(PageView::kStride);
  if (dy == 0) {
    writeRun(at, dx + 1, colour);
  } else if (ady < dx) {
    int e = 4 * ady - dx;
    for (int k = 0;; ++k) {
      *at = colour;
      if (k == dx) break;
      if (e >= 0) {
        at += lineStep;
        e += 4 * (ady - dx);
      } else {
        e += 4 * ady;
      }
      ++at;
    }
  } else if (dx == 0) {
    std::uint8_t* const last = at + lineStep * ady;
    for (;; at += lineStep) {
      *at = colour;
      if (at == last) break;
    }
  } else {
    int e = 4 * dx - ady;
    for (int k = 0;; ++k) {
      *at = colour;
      if (k == ady) break;
      if (e >= 0) {
        ++at;
        e += 4 * (dx - ady);
      } else {
        e += 4 * dx;
      }
      at += lineStep;
    }
  }
  return bounds(segment);
}

PageRect circleBounds(int cx, int cy, int r) {
  return {std::max(cx - r, 0), std::max(cy - squeezed(r), 0), std::min(cx + r, kLastX),
          std::min(cy + squeezed(r), kLastY)};
}

namespace {

// The circle's points, eight at a time by symmetry, each given to plot as
// its offset from the centre.
template <typename Plot>
void circlePoints(int r, Plot plot) {
  int u = 0;
  int v = r;
  int d = 1 - r;
  while (true) {
    const int su = squeezed(u);
    const int sv = squeezed(v);
    plot(v, su);
    plot(v, -su);
    plot(-v, su);
    plot(-v, -su);
    plot(u, sv);
    plot(u, -sv);
    plot(-u, sv);
    plot(-u, -sv);
    if (u >= v) break;
    if (d >= 0) {
      d += 2 - 2 * v;
      --v;
    }
    d += 2 * u + 3;
    ++u;
  }
}

}  // namespace

PageRect circle(PageView page, int cx, int cy, int r, std::uint8_t colour) {
  const PageRect bounds = circleBounds(cx, cy, r);
  if (bounds.left == cx - r && bounds.right == cx + r && bounds.top == cy - squeezed(r) &&
      bounds.bottom == cy + squeezed(r)) {
    // All of it on the page (a schematic's circles are): no pixel to leave out.
    std::uint8_t* const centre = page.at(cx, cy);
    circlePoints(r, [&](int x, int y) { centre[static_cast<std::ptrdiff_t>(y) * kPageWidth + x] = colour; });
  } else {
    circlePoints(r, [&](int x, int y) {
      x += cx;
      y += cy;
      if (x >= 0 && x <= kLastX && y >= 0 && y <= kLastY) *page.at(x, y) = colour;
    });
  }
  return bounds;
}

PageRect box(PageView page, const PageRect box, std::uint8_t colour) {
  writeBoxRows(page, box.left, box.top, box.right, box.bottom, colour);
  return box;
}

PageRect boxOutside(PageView page, const PageRect box, const PageRect cover, std::uint8_t colour) {
  const int top = std::max(box.top, cover.top);
  const int bottom = std::min(box.bottom, cover.bottom);
  const int left = std::max(box.left, cover.left);
  const int right = std::min(box.right, cover.right);
  if (top > bottom || left > right) return raster::box(page, box, colour);
  // Up to four boxes: above, below, left and right of the cover.
  writeBoxRows(page, box.left, box.top, box.right, top - 1, colour);
  writeBoxRows(page, box.left, bottom + 1, box.right, box.bottom, colour);
  writeBoxRows(page, box.left, top, left - 1, bottom, colour);
  writeBoxRows(page, right + 1, top, box.right, bottom, colour);
  return box;
}

PageRect clearSpans(PageView page, int band, unsigned spans) {
  const int top = kCellSize * band;
  PageRect touched{kPageWidth, top, -1, top + kCellSize - 1};
  // A run of neighbouring spans at a time.
  while (spans != 0) {
    const int first = std::countr_zero(spans);
    const int count = std::countr_one(spans >> first);
    const int left = kSpanPixels * first;
    const int right = kSpanPixels * (first + count) - 1;
    clearColumns(page, top, left, right - left + 1);
    touched.left = std::min(touched.left, left);
    touched.right = std::max(touched.right, right);
    spans &= ~(((1u << count) - 1) << first);
  }
  return touched;
}

}  // namespace sarvelina::raster
