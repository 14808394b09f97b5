// Test support: the page drawn pixel by pixel from the definition of each
// operation, with none of the canvas's raster code, record or caches, so
// that the two cannot share a fault. Slow and plain on purpose: every pixel
// an operation sets is set by a loop over the pixels its definition names.
// Only the font's bitmaps (data, not drawing) are shared.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/font.h"
#include "testing/reference_circle.h"

namespace sarvelina::expected {

class ReferenceCanvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  using Pixels = std::array<std::uint8_t, kWidth * kHeight>;
  using Rows = std::array<std::string, 25>;

  // A Single coordinate to its pixel: nearest, halves to even, clamped to
  // the 16-bit range.
  static int pixelOf(float value) {
    if (std::isnan(value)) return -32768;
    const double v = value;
    double nearest = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5 && std::fmod(nearest, 2.0) != 0.0) nearest -= std::copysign(1.0, v);
    return static_cast<int>(std::clamp(nearest, -32768.0, 32767.0));
  }

  void setGraphicsMode() {
    clearPage();
    for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    foreground = 15;
  }
  void clearPage() {
    pixels.fill(0);
    for (Cell& cell : cells) cell = Cell{};
  }
  void setColours(int fore, std::optional<int> background) {
    foreground = fore;
    if (background) palette[0] = static_cast<std::uint8_t>(*background);
  }

  void drawLine(float x1, float y1, float x2, float y2, int colour) {
    long long ax = pixelOf(x1), ay = pixelOf(y1), bx = pixelOf(x2), by = pixelOf(y2);
    if (!cut(ax, ay, bx, by)) return;
    if (ax > bx) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    // The k-th pixel's minor coordinate is floor((4 k minor + 3 major) /
    // (4 major)) past the start.
    const long long dx = bx - ax;
    const long long dy = by - ay;
    const long long major = std::max(dx, std::llabs(dy));
    const long long minor = std::min(dx, std::llabs(dy));
    const bool steep = std::llabs(dy) > dx;
    const long long sign = dy < 0 ? -1 : 1;
    for (long long k = 0; k <= major; ++k) {
      const long long offset = major == 0 ? 0 : (4 * k * minor + 3 * major) / (4 * major);
      const long long x = steep ? ax + offset : ax + k;
      const long long y = steep ? ay + sign * k : ay + sign * offset;
      set(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }

  void fillBox(float x1, float y1, float x2, float y2, int colour) {
    const int ax = pixelOf(x1), ay = pixelOf(y1), bx = pixelOf(x2), by = pixelOf(y2);
    for (int y = std::min(ay, by); y <= std::max(ay, by); ++y)
      for (int x = std::min(ax, bx); x <= std::max(ax, bx); ++x)
        if (onPage(x, y)) set(x, y, colour);
  }

  void drawCircle(float cx, float cy, float r, int colour) {
    for (const auto& [x, y] : circlePixels(pixelOf(cx), pixelOf(cy), pixelOf(r)))
      if (onPage(x, y)) set(x, y, colour);
  }

  void floodFill(float sx, float sy, std::optional<int> paint, std::optional<int> border) {
    const int p = paint.value_or(foreground);
    const int b = border.value_or(p);
    const int x0 = pixelOf(sx);
    const int y0 = pixelOf(sy);
    if (!onPage(x0, y0) || at(x0, y0) == b) return;
    // Breadth first over the 4-connected pixels that are not the border.
    std::vector<bool> seen(pixels.size(), false);
    std::deque<std::pair<int, int>> waiting{{x0, y0}};
    seen[index(x0, y0)] = true;
    while (!waiting.empty()) {
      const auto [x, y] = waiting.front();
      waiting.pop_front();
      set(x, y, p);
      for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (!onPage(nx, ny) || seen[index(nx, ny)] || at(nx, ny) == b) continue;
        seen[index(nx, ny)] = true;
        waiting.emplace_back(nx, ny);
      }
    }
  }

  // An image as a width x height block of values, row by row.
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;
  };
  Image capture(int x1, int y1, int x2, int y2) const {
    Image image{std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, {}};
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) image.values.push_back(at(x, y));
    return image;
  }
  void placeImage(const Image& image, float left, float top) {
    const int x0 = pixelOf(left);
    const int y0 = pixelOf(top);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        set(x0 + x, y0 + y, image.values[static_cast<std::size_t>(y * image.width + x)]);
  }

  // Each cell as its definition has it; an exclusive-or glyph is a mark
  // over the cell's character, applied to what the cell is to show.
  void drawGlyphs(int row, int column, std::string_view codes, int colour, bool exclusiveOr) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int cellColumn = column + static_cast<int>(i);
      const auto code = static_cast<std::uint8_t>(codes[i]);
      Cell& cell = cells[cellIndex(row, cellColumn)];
      if (!exclusiveOr) cell = Cell{true, code, {}};
      for (int line = 0; line < 8; ++line)
        for (int dot = 0; dot < 8; ++dot) {
          const int x = 8 * (cellColumn - 1) + dot;
          const int y = 8 * (row - 1) + line;
          const bool ink = ((glyph(code)[static_cast<std::size_t>(line)] >> (7 - dot)) & 1) != 0;
          std::uint8_t& shows = cell.shows[static_cast<std::size_t>(8 * line + dot)];
          if (!exclusiveOr) {
            shows = static_cast<std::uint8_t>(ink ? colour : 0);
            set(x, y, shows);
          } else if (ink) {
            shows = static_cast<std::uint8_t>(shows ^ colour);
            set(x, y, at(x, y) ^ colour);
          }
        }
    }
  }

  void scrollTextArea() {
    for (int y = 0; y < 184; ++y)
      for (int x = 0; x < kWidth; ++x) set(x, y, at(x, y + 8));
    for (int y = 184; y < 192; ++y)
      for (int x = 0; x < kWidth; ++x) set(x, y, 0);
    for (int row = 1; row <= 23; ++row)
      for (int column = 1; column <= 80; ++column) cells[cellIndex(row, column)] = cells[cellIndex(row + 1, column)];
    for (int column = 1; column <= 80; ++column) cells[cellIndex(24, column)] = Cell{};
  }

  // The character of each cell whose pixels still show what its last
  // opaque glyph (and the marks over it) left; a space elsewhere.
  Rows textRows() const {
    Rows rows;
    for (int row = 1; row <= 25; ++row) {
      std::string& text = rows[static_cast<std::size_t>(row - 1)];
      text.assign(80, ' ');
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = cells[cellIndex(row, column)];
        bool shown = cell.written;
        for (int line = 0; line < 8 && shown; ++line)
          for (int dot = 0; dot < 8 && shown; ++dot)
            shown = at(8 * (column - 1) + dot, 8 * (row - 1) + line) ==
                    cell.shows[static_cast<std::size_t>(8 * line + dot)];
        if (shown) text[static_cast<std::size_t>(column - 1)] = static_cast<char>(cell.code);
      }
    }
    return rows;
  }

  std::uint8_t at(int x, int y) const { return pixels[index(x, y)]; }

  Pixels pixels{};
  std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int foreground = 15;

 private:
  struct Cell {
    bool written = false;
    std::uint8_t code = ' ';
    std::array<std::uint8_t, 64> shows{};
  };

  static bool onPage(long long x, long long y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x); }
  static std::size_t cellIndex(int row, int column) { return static_cast<std::size_t>((row - 1) * 80 + column - 1); }
  void set(int x, int y, int value) { pixels[index(x, y)] = static_cast<std::uint8_t>(value); }

  // r t / D to the nearest integer, halves away from zero, in exact
  // integers: twice the remainder against the divisor.
  static long long nearestAway(long long n, long long d) {
    if (d < 0) {
      n = -n;
      d = -d;
    }
    long long q = n / d;  // truncated
    const long long r = n % d;
    if (2 * std::llabs(r) >= d) q += n < 0 ? -1 : 1;
    return q;
  }
  // An end moved onto the line a = B (a the coordinate that crosses it, b
  // the other), the far end given.
  static long long moved(long long B, long long ao, long long bo, long long ai, long long bi) {
    const long long t = B - ao;
    const long long D = ai - ao;
    const long long q = (bi - bo) / D;
    const long long r = (bi - bo) - q * D;
    return bo + q * t + nearestAway(r * t, D);
  }
  // Cohen-Sutherland, edges tested left, right, top, bottom.
  static bool cut(long long& x1, long long& y1, long long& x2, long long& y2) {
    for (int round = 0; round < 64; ++round) {
      const bool firstOn = onPage(x1, y1);
      if (firstOn && onPage(x2, y2)) return true;
      if ((x1 < 0 && x2 < 0) || (x1 >= kWidth && x2 >= kWidth) || (y1 < 0 && y2 < 0) ||
          (y1 >= kHeight && y2 >= kHeight))
        return false;
      long long& xo = firstOn ? x2 : x1;
      long long& yo = firstOn ? y2 : y1;
      const long long xi = firstOn ? x1 : x2;
      const long long yi = firstOn ? y1 : y2;
      if (xo < 0) {
        yo = moved(0, xo, yo, xi, yi);
        xo = 0;
      } else if (xo >= kWidth) {
        yo = moved(kWidth - 1, xo, yo, xi, yi);
        xo = kWidth - 1;
      } else if (yo < 0) {
        xo = moved(0, yo, xo, yi, xi);
        yo = 0;
      } else {
        xo = moved(kHeight - 1, yo, xo, yi, xi);
        yo = kHeight - 1;
      }
    }
    return false;
  }

  std::array<Cell, 25 * 80> cells{};
};

}  // namespace sarvelina::expected
