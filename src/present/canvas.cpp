#include "present/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "present/font.h"
#include "present/program_end.h"

namespace sarvelina {

namespace {

constexpr int kLastX = kPageWidth - 1;
constexpr int kLastY = kPageHeight - 1;
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

constexpr const char* kIllegalCall = "Illegal function call";

bool onPage(int x, int y) { return x >= 0 && x <= kLastX && y >= 0 && y <= kLastY; }

std::size_t at(int x, int y) { return static_cast<std::size_t>(y * kPageWidth + x); }

void requireColour(int colour, std::uint16_t site) {
  if (colour < 0 || colour > 15) throw RuntimeError(kIllegalCall, site);
}

// --- Line clipping -------------------------------------------------------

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
// is kept exact and only the remainder's share is rounded, so long lines end
// on the same pixel as short ones of the same slope would.
std::int64_t crossing(std::int64_t edge, std::int64_t moving, std::int64_t movingOther,
                      std::int64_t fixed, std::int64_t fixedOther) {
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
bool cutToPage(End& first, End& second) {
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

// --- Flood fill ----------------------------------------------------------

struct Seed {
  std::int16_t x;
  std::int16_t y;
};

// Fills row by row: a popped seed grows to the whole open run of its row,
// the run is written at once, and the rows above and below get one seed for
// each open run found under it. Every pixel is written once and looked at a
// few times, so even a fill of the whole page stays a small multiple of
// writing the page. blocked(i) says whether pixel i may not be entered (a
// border pixel, or one already painted); mark(from, to) records a painted run.
template <typename Blocked, typename Mark>
void spanFill(std::array<std::uint8_t, kPageWidth * kPageHeight>& page, int seedX, int seedY,
              std::uint8_t paint, Blocked blocked, Mark mark) {
  std::vector<Seed> seeds;
  seeds.reserve(256);
  seeds.push_back({static_cast<std::int16_t>(seedX), static_cast<std::int16_t>(seedY)});
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    const std::size_t row = at(0, seed.y);
    if (blocked(row + static_cast<std::size_t>(seed.x))) continue;
    int left = seed.x;
    while (left > 0 && !blocked(row + static_cast<std::size_t>(left - 1))) --left;
    int right = seed.x;
    while (right < kLastX && !blocked(row + static_cast<std::size_t>(right + 1))) ++right;
    std::fill(page.begin() + static_cast<std::ptrdiff_t>(row) + left,
              page.begin() + static_cast<std::ptrdiff_t>(row) + right + 1, paint);
    mark(row + static_cast<std::size_t>(left), row + static_cast<std::size_t>(right));
    for (const int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y > kLastY) continue;
      const std::size_t next = at(0, y);
      int x = left;
      while (x <= right) {
        while (x <= right && blocked(next + static_cast<std::size_t>(x))) ++x;
        if (x > right) break;
        seeds.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
        while (x <= right && !blocked(next + static_cast<std::size_t>(x))) ++x;
      }
    }
  }
}

}  // namespace

int Coord::pixel() const {
  // A value that is not a number has no place on the page; send it far off.
  if (std::isnan(value)) return kMinCoordinate;
  const double v = value;
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < kMinCoordinate) return kMinCoordinate;
  if (whole > kMaxCoordinate) return kMaxCoordinate;
  return static_cast<int>(whole);
}

int ComponentImage::wordsNeeded(int width, int height) { return 2 + 2 * height * ((width + 7) / 8); }

Canvas::Canvas() { setGraphicsMode(); }

void Canvas::setGraphicsMode() {
  pixels_.fill(0);
  for (int i = 0; i < 16; ++i) palette_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  foreground_ = 15;
  cursor_ = {};
  ++version_;
}

void Canvas::clearPage() {
  pixels_.fill(0);
  cursor_ = {};
  ++version_;
}

void Canvas::setColours(int foreground, std::optional<int> background) {
  requireColour(foreground, canvas_site::kSetColours);
  if (background) requireColour(*background, canvas_site::kSetColours);
  foreground_ = foreground;
  if (background) palette_[0] = static_cast<std::uint8_t>(*background);
  ++version_;
}

void Canvas::drawLine(Point from, Point to, int colour) {
  requireColour(colour, canvas_site::kDrawLine);
  End first{from.x.pixel(), from.y.pixel()};
  End second{to.x.pixel(), to.y.pixel()};
  if (!cutToPage(first, second)) return;
  rasterLine(static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(second.x),
             static_cast<int>(second.y), colour);
  ++version_;
}

// Both ends lie on the page here, so every pixel of the line does too. The
// minor coordinate steps as soon as the exact line is a quarter of a pixel
// past the current one, hence the factors of four.
void Canvas::rasterLine(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int ady = std::abs(dy);
  const int ystep = dy >= 0 ? 1 : -1;
  int x = x1;
  int y = y1;
  if (ady < dx) {
    int e = 4 * ady - dx;
    for (int k = 0; k <= dx; ++k) {
      set(x, y, colour);
      if (e >= 0) {
        y += ystep;
        e += 4 * (ady - dx);
      } else {
        e += 4 * ady;
      }
      ++x;
    }
  } else if (dx == 0) {
    for (int k = 0; k <= ady; ++k, y += ystep) set(x, y, colour);
  } else {
    int e = 4 * dx - ady;
    for (int k = 0; k <= ady; ++k) {
      set(x, y, colour);
      if (e >= 0) {
        ++x;
        e += 4 * (dx - ady);
      } else {
        e += 4 * dx;
      }
      y += ystep;
    }
  }
}

void Canvas::fillBox(Point corner1, Point corner2, int colour) {
  requireColour(colour, canvas_site::kFillBox);
  const int xa = corner1.x.pixel();
  const int xb = corner2.x.pixel();
  const int ya = corner1.y.pixel();
  const int yb = corner2.y.pixel();
  const int left = std::max(std::min(xa, xb), 0);
  const int right = std::min(std::max(xa, xb), kLastX);
  const int top = std::max(std::min(ya, yb), 0);
  const int bottom = std::min(std::max(ya, yb), kLastY);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) fillRun(y, left, right, colour);
  ++version_;
}

void Canvas::drawCircle(Point centre, Coord radius, int colour) {
  requireColour(colour, canvas_site::kDrawCircle);
  const int r = radius.pixel();
  if (r < 0) throw RuntimeError(kIllegalCall, canvas_site::kDrawCircle);
  const int cx = centre.x.pixel();
  const int cy = centre.y.pixel();
  // The page's pixels are taller than wide: the vertical radius is 107/256
  // of the horizontal one.
  const auto scale = [](int t) { return (107 * t + 128) / 256; };
  const auto plot = [&](int x, int y) {
    if (onPage(x, y)) set(x, y, colour);
  };
  int u = 0;
  int v = r;
  int d = 1 - r;
  while (true) {
    const int su = scale(u);
    const int sv = scale(v);
    plot(cx + v, cy + su);
    plot(cx + v, cy - su);
    plot(cx - v, cy + su);
    plot(cx - v, cy - su);
    plot(cx + u, cy + sv);
    plot(cx + u, cy - sv);
    plot(cx - u, cy + sv);
    plot(cx - u, cy - sv);
    if (u >= v) break;
    if (d >= 0) {
      d += 2 - 2 * v;
      --v;
    }
    d += 2 * u + 3;
    ++u;
  }
  ++version_;
}

void Canvas::floodFill(Point seed, std::optional<int> paint, std::optional<int> border) {
  const int p = paint.value_or(foreground_);
  const int b = border.value_or(p);
  requireColour(p, canvas_site::kFloodFill);
  requireColour(b, canvas_site::kFloodFill);
  const int x = seed.x.pixel();
  const int y = seed.y.pixel();
  if (!onPage(x, y) || pixels_[at(x, y)] == b) return;
  const auto paintValue = static_cast<std::uint8_t>(p);
  const auto borderValue = static_cast<std::uint8_t>(b);
  if (p == b) {
    // Painted pixels become border pixels themselves, so the page alone
    // tells where the fill has been.
    spanFill(
        pixels_, x, y, paintValue, [&](std::size_t i) { return pixels_[i] == borderValue; },
        [](std::size_t, std::size_t) {});
  } else {
    std::vector<std::uint8_t> painted(pixels_.size(), 0);
    spanFill(
        pixels_, x, y, paintValue,
        [&](std::size_t i) { return pixels_[i] == borderValue || painted[i] != 0; },
        [&](std::size_t from, std::size_t to) {
          std::fill(painted.begin() + static_cast<std::ptrdiff_t>(from),
                    painted.begin() + static_cast<std::ptrdiff_t>(to) + 1, 1);
        });
  }
  ++version_;
}

void Canvas::captureImage(Point corner1, Point corner2, ComponentImage& store) {
  const int xa = corner1.x.pixel();
  const int xb = corner2.x.pixel();
  const int ya = corner1.y.pixel();
  const int yb = corner2.y.pixel();
  if (!onPage(xa, ya) || !onPage(xb, yb)) throw RuntimeError(kIllegalCall, canvas_site::kCaptureImage);
  const int left = std::min(xa, xb);
  const int top = std::min(ya, yb);
  const int width = std::abs(xb - xa) + 1;
  const int height = std::abs(yb - ya) + 1;
  if (ComponentImage::wordsNeeded(width, height) > store.capacityWords())
    throw RuntimeError(kIllegalCall, canvas_site::kCaptureImage);
  store.width_ = width;
  store.height_ = height;
  store.pixels_.resize(static_cast<std::size_t>(width * height));
  for (int row = 0; row < height; ++row) {
    const auto source = pixels_.begin() + static_cast<std::ptrdiff_t>(at(left, top + row));
    std::copy(source, source + width, store.pixels_.begin() + static_cast<std::ptrdiff_t>(row * width));
  }
}

void Canvas::placeImage(const ComponentImage& image, Point topLeft) {
  const int left = topLeft.x.pixel();
  const int top = topLeft.y.pixel();
  // An image is placed whole or not at all, so a position that would cut it
  // at any edge is refused.
  if (left < 0 || top < 0 || left + image.width() > kPageWidth || top + image.height() > kPageHeight)
    throw RuntimeError(kIllegalCall, canvas_site::kPlaceImage);
  for (int row = 0; row < image.height(); ++row) {
    const auto source = image.pixels_.begin() + static_cast<std::ptrdiff_t>(row * image.width());
    std::copy(source, source + image.width(),
              pixels_.begin() + static_cast<std::ptrdiff_t>(at(left, top + row)));
  }
  ++version_;
}

void Canvas::drawGlyph(int row, int column, std::uint8_t code, int colour, GlyphMode mode) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns)
    throw RuntimeError(kIllegalCall, canvas_site::kDrawGlyph);
  requireColour(colour, canvas_site::kDrawGlyph);
  const Glyph& bits = glyph(code);
  const int left = 8 * (column - 1);
  const int top = 8 * (row - 1);
  for (int dy = 0; dy < 8; ++dy) {
    const std::uint8_t line = bits[static_cast<std::size_t>(dy)];
    std::uint8_t* cell = &pixels_[at(left, top + dy)];
    for (int dx = 0; dx < 8; ++dx) {
      const bool ink = (line & (0x80 >> dx)) != 0;
      if (mode == GlyphMode::Opaque)
        cell[dx] = ink ? static_cast<std::uint8_t>(colour) : 0;
      else if (ink)
        cell[dx] = static_cast<std::uint8_t>(cell[dx] ^ colour);
    }
  }
  ++version_;
}

void Canvas::scrollTextArea() {
  // Text rows 2-24 are pixel rows 8-191; they move to 0-183 and row 24
  // (pixel rows 184-191) is cleared. Row 25 stays as it is.
  const auto begin = pixels_.begin();
  std::copy(begin + static_cast<std::ptrdiff_t>(at(0, 8)), begin + static_cast<std::ptrdiff_t>(at(0, 192)),
            begin);
  std::fill(begin + static_cast<std::ptrdiff_t>(at(0, 184)), begin + static_cast<std::ptrdiff_t>(at(0, 192)),
            std::uint8_t{0});
  ++version_;
}

void Canvas::set(int x, int y, int colour) { pixels_[at(x, y)] = static_cast<std::uint8_t>(colour); }

void Canvas::fillRun(int y, int x1, int x2, int colour) {
  const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(at(0, y));
  std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(colour));
}

}  // namespace sarvelina
