#include "present/canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "errors/runtime_error.h"
#include "present/font.h"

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
// moves the end exactly; only the remainder's share is rounded, halves away
// from zero. Which pixel a cut line starts on depends on this rounding. The
// products need more than 32 bits for ends far off the page.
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

// A value no pixel ever holds (colours are 0-15): it marks the pixels a fill
// has reached when the paint differs from the border, and becomes the paint
// once the fill is done.
constexpr std::uint8_t kReached = 0x10;

// Finds the runs of a page row that a fill may enter. A pixel is blocked when
// it holds the border value or, for a fill that paints a colour other than
// its border (markReached), the reached mark. Where the processor offers it,
// sixteen pixels are tested at a time, which keeps a fill of the whole page
// close to the cost of writing it.
template <bool markReached>
class RowScan {
 public:
  RowScan(const std::uint8_t* row, std::uint8_t border) : row_(row), border_(border) {
#if defined(__SSE2__)
    borderLanes_ = _mm_set1_epi8(static_cast<char>(border));
    reachedLanes_ = _mm_set1_epi8(static_cast<char>(kReached));
#endif
  }

  bool blocked(int x) const {
    const std::uint8_t v = row_[x];
    return v == border_ || (markReached && v == kReached);
  }

  // The first x in [from, end) that is blocked (or open), else end.
  int firstBlocked(int from, int end) const { return first<true>(from, end); }
  int firstOpen(int from, int end) const { return first<false>(from, end); }

  // The last blocked x below before, else -1.
  int lastBlocked(int before) const {
    int x = before;
#if defined(__SSE2__)
    for (; x >= 16; x -= 16)
      if (const unsigned hits = blockedLanes(x - 16); hits != 0) return x - 16 + std::bit_width(hits) - 1;
    if (x > 0 && before >= 16) {
      // The rest lies in the first sixteen pixels: one overlapping look.
      const unsigned hits = blockedLanes(0) & ((1u << x) - 1);
      return static_cast<int>(std::bit_width(hits)) - 1;
    }
#endif
    for (--x; x >= 0; --x)
      if (blocked(x)) return x;
    return -1;
  }

 private:
  template <bool wanted>
  int first(int from, int end) const {
    int x = from;
#if defined(__SSE2__)
    for (; x + 16 <= end; x += 16)
      if (const unsigned hits = lanes<wanted>(x); hits != 0) return x + std::countr_zero(hits);
    if (x < end && end - from >= 16) {
      // The rest lies in the last sixteen pixels: one overlapping look.
      const int base = end - 16;
      const unsigned hits = lanes<wanted>(base) & (0xFFFFu << (x - base));
      return hits != 0 ? base + std::countr_zero(hits) : end;
    }
#endif
    for (; x < end; ++x)
      if (blocked(x) == wanted) return x;
    return end;
  }

#if defined(__SSE2__)
  // Bit i set when pixel x + i is blocked.
  unsigned blockedLanes(int x) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row_ + x));
    __m128i hit = _mm_cmpeq_epi8(v, borderLanes_);
    if (markReached) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, reachedLanes_));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  }
  // Bit i set when pixel x + i is blocked (or open, for wanted false).
  template <bool wanted>
  unsigned lanes(int x) const {
    return wanted ? blockedLanes(x) : blockedLanes(x) ^ 0xFFFFu;
  }
  __m128i borderLanes_;
  __m128i reachedLanes_;
#endif
  const std::uint8_t* row_;
  std::uint8_t border_;
};

// Runs at least this long go to the library's memset, which picks the
// widest stores the processor has; shorter ones are written inline, where a
// call would cost more than the stores.
constexpr int kLongRun = 128;

void store8(std::uint8_t* at, std::uint64_t lanes) { std::memcpy(at, &lanes, sizeof lanes); }
std::uint64_t load8(const std::uint8_t* at) {
  std::uint64_t lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

// Writes count pixels of one value: the last store of each width may overlap
// the one before it, so no run ends in a byte-by-byte tail.
void writeRun(std::uint8_t* pixels, int count, std::uint8_t value) {
  if (count >= kLongRun) {
    std::memset(pixels, value, static_cast<std::size_t>(count));
    return;
  }
  const std::uint64_t lanes = 0x0101010101010101u * value;
  if (count >= 16) {
#if defined(__SSE2__)
    const __m128i wide = _mm_set1_epi8(static_cast<char>(value));
    for (int i = 0; i + 16 <= count; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), wide);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 16), wide);
#else
    for (int i = 0; i + 8 <= count; i += 8) store8(pixels + i, lanes);
    store8(pixels + count - 8, lanes);
#endif
  } else if (count >= 8) {
    store8(pixels, lanes);
    store8(pixels + count - 8, lanes);
  } else if (count >= 4) {
    const auto four = static_cast<std::uint32_t>(lanes);
    std::memcpy(pixels, &four, sizeof four);
    std::memcpy(pixels + count - 4, &four, sizeof four);
  } else {
    for (int i = 0; i < count; ++i) pixels[i] = value;
  }
}

// Copies a block of rows, each width pixels, from another store (never
// overlapping) to the page. The rows of an image are short: they are written
// inline, the last store of each width overlapping the one before it, where
// a library call would cost more than the copy; how is chosen once a block.
void copyRows(std::uint8_t* to, const std::uint8_t* from, int width, int height) {
  const auto eachRow = [&](auto copyRow) {
    for (int row = 0; row < height; ++row, to += kPageWidth, from += width) copyRow(to, from);
  };
  const auto count = static_cast<std::size_t>(width);
  if (width >= kLongRun) {
    eachRow([&](std::uint8_t* t, const std::uint8_t* f) { std::memcpy(t, f, count); });
  } else if (width >= 16) {
#if defined(__SSE2__)
    eachRow([&](std::uint8_t* t, const std::uint8_t* f) {
      const auto copy16 = [&](std::size_t i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i)));
      };
      for (std::size_t i = 0; i + 16 <= count; i += 16) copy16(i);
      copy16(count - 16);
    });
#else
    eachRow([&](std::uint8_t* t, const std::uint8_t* f) {
      for (std::size_t i = 0; i + 8 <= count; i += 8) store8(t + i, load8(f + i));
      store8(t + count - 8, load8(f + count - 8));
    });
#endif
  } else if (width >= 8) {
    eachRow([&](std::uint8_t* t, const std::uint8_t* f) {
      const std::uint64_t head = load8(f);
      const std::uint64_t tail = load8(f + count - 8);
      store8(t, head);
      store8(t + count - 8, tail);
    });
  } else {
    eachRow([&](std::uint8_t* t, const std::uint8_t* f) { std::copy(f, f + count, t); });
  }
}

// For each row of a glyph (one bit per pixel, the leftmost in the top bit),
// a byte of all ones in the lane of every ink pixel: a row of a cell is then
// one 8-pixel load, mask and store.
constexpr std::array<std::uint64_t, 256> kInkMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned pixel = 0; pixel < 8; ++pixel) {
      if ((bits & (0x80u >> pixel)) == 0) continue;
      const unsigned lane = std::endian::native == std::endian::little ? pixel : 7 - pixel;
      masks[bits] |= std::uint64_t{0xFF} << (8 * lane);
    }
  }
  return masks;
}();

// Each glyph's eight rows as ink masks, one word per row: a row of a cell is
// then one load, mask with the colour and store. Made once from the font
// and the mask table (16 KB, of which a screen's few dozen codes touch a
// fraction).
using GlyphInk = std::array<std::uint64_t, 8>;
const std::array<GlyphInk, 256>& glyphInk() {
  static const std::array<GlyphInk, 256> table = [] {
    std::array<GlyphInk, 256> ink{};
    for (unsigned code = 0; code < 256; ++code) {
      const Glyph& bits = glyph(static_cast<std::uint8_t>(code));
      for (std::size_t line = 0; line < 8; ++line) ink[code][line] = kInkMasks[bits[line]];
    }
    return ink;
  }();
  return table;
}

// Writes a row of glyph cells from the top-left pixel of the first, two
// cells at a time in one 16-byte store where the processor has them.
template <GlyphMode mode>
void writeGlyphRows(std::uint8_t* topLeft, const GlyphInk* const* shapes, std::size_t count,
                    std::uint64_t colourLanes) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi64x(static_cast<long long>(colourLanes));
  for (; i + 2 <= count; i += 2) {
    const GlyphInk& left = *shapes[i];
    const GlyphInk& right = *shapes[i + 1];
    std::uint8_t* cellRow = topLeft + 8 * i;
    for (std::size_t line = 0; line < 8; ++line, cellRow += kPageWidth) {
      const __m128i ink = _mm_and_si128(
          _mm_set_epi64x(static_cast<long long>(right[line]), static_cast<long long>(left[line])), colour);
      __m128i* const at = reinterpret_cast<__m128i*>(cellRow);
      _mm_storeu_si128(at, mode == GlyphMode::Opaque ? ink : _mm_xor_si128(_mm_loadu_si128(at), ink));
    }
  }
#endif
  for (; i < count; ++i) {
    const GlyphInk& shape = *shapes[i];
    std::uint8_t* cellRow = topLeft + 8 * i;
    for (std::size_t line = 0; line < 8; ++line, cellRow += kPageWidth) {
      const std::uint64_t ink = shape[line] & colourLanes;
      store8(cellRow, mode == GlyphMode::Opaque ? ink : load8(cellRow) ^ ink);
    }
  }
}

// Writes the glyphs of codes in a row of cells from the top-left pixel of
// the first.
void writeGlyphs(std::uint8_t* topLeft, std::string_view codes, std::uint8_t colour, GlyphMode mode) {
  const std::array<GlyphInk, 256>& ink = glyphInk();
  std::array<const GlyphInk*, kTextColumns> shapes;
  for (std::size_t i = 0; i < codes.size(); ++i) shapes[i] = &ink[static_cast<std::uint8_t>(codes[i])];
  const std::uint64_t colourLanes = 0x0101010101010101u * colour;
  if (mode == GlyphMode::Opaque)
    writeGlyphRows<GlyphMode::Opaque>(topLeft, shapes.data(), codes.size(), colourLanes);
  else
    writeGlyphRows<GlyphMode::ExclusiveOr>(topLeft, shapes.data(), codes.size(), colourLanes);
}

// Writes the rows [top, bottom] of a box, its sides on the page.
void writeBoxRows(std::uint8_t* page, int left, int top, int right, int bottom, std::uint8_t colour) {
  if (left > right || top > bottom) return;
  if (left == 0 && right == kLastX) {
    // Whole rows lie end to end: one run.
    std::memset(page + at(0, top), colour, static_cast<std::size_t>(kPageWidth * (bottom - top + 1)));
    return;
  }
  for (int y = top; y <= bottom; ++y) writeRun(page + at(left, y), right - left + 1, colour);
}

template <typename Box>
void writeBox(std::uint8_t* page, const Box& box) {
  writeBoxRows(page, box.left, box.top, box.right, box.bottom, box.colour);
}

// Writes the part of the box that the cover leaves showing: up to four
// boxes, above, below, left and right of it.
template <typename Box>
void writeBoxOutside(std::uint8_t* page, const Box& box, const Box& cover) {
  const int top = std::max(box.top, cover.top);
  const int bottom = std::min(box.bottom, cover.bottom);
  const int left = std::max(box.left, cover.left);
  const int right = std::min(box.right, cover.right);
  if (top > bottom || left > right) {
    writeBox(page, box);
    return;
  }
  writeBoxRows(page, box.left, box.top, box.right, top - 1, box.colour);
  writeBoxRows(page, box.left, bottom + 1, box.right, box.bottom, box.colour);
  writeBoxRows(page, box.left, top, left - 1, bottom, box.colour);
  writeBoxRows(page, right + 1, top, box.right, bottom, box.colour);
}

// Every pixel of [begin, end) holding from becomes to.
void replaceValue(std::uint8_t* begin, std::uint8_t* end, std::uint8_t from, std::uint8_t to) {
  std::uint8_t* p = begin;
#if defined(__SSE2__)
  const __m128i fromLanes = _mm_set1_epi8(static_cast<char>(from));
  const __m128i toLanes = _mm_set1_epi8(static_cast<char>(to));
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_cmpeq_epi8(v, fromLanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_or_si128(_mm_andnot_si128(hit, v), _mm_and_si128(hit, toLanes)));
  }
#endif
  std::replace(p, end, from, to);
}

// A span is a run [left, right] just filled on the row next to y (on the side
// opposite to direction); row y is to be searched under it, and the search
// goes on in direction.
using Span = Canvas::FillSpan;

// Fills run by run: each open run is grown to its full width and written at
// once; the row beyond it is searched under the run, and the row it came from
// only where the run sticks out past its parent (under the parent all is
// filled already). Every pixel is written once and scanned about twice.
// Returns the first and last rows it wrote on.
template <bool markReached>
std::pair<int, int> spanFill(std::array<std::uint8_t, kPageWidth * kPageHeight>& page, std::vector<Span>& spans, int seedX,
              int seedY, std::uint8_t paint, std::uint8_t border) {
  const std::uint8_t written = markReached ? kReached : paint;
  const auto rowAt = [&](int y) { return page.data() + static_cast<std::ptrdiff_t>(y) * kPageWidth; };
  spans.clear();
  const auto push = [&](int y, int left, int right, int direction) {
    if (y < 0 || y > kLastY || left > right) return;
    spans.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(left),
                     static_cast<std::int16_t>(right), static_cast<std::int8_t>(direction)});
  };
  int top = seedY;
  int bottom = seedY;
  // Grows the open pixel x of the row to its whole run and writes it.
  const auto fillRunAt = [&](std::uint8_t* row, const RowScan<markReached>& scan, int x) {
    const int left = scan.lastBlocked(x) + 1;
    const int right = scan.firstBlocked(x + 1, kPageWidth) - 1;
    writeRun(row + left, right - left + 1, written);
    return std::pair{left, right};
  };

  {
    std::uint8_t* const row = rowAt(seedY);
    const auto [left, right] = fillRunAt(row, RowScan<markReached>(row, border), seedX);
    push(seedY + 1, left, right, 1);
    push(seedY - 1, left, right, -1);
  }
  while (!spans.empty()) {
    const Span span = spans.back();
    spans.pop_back();
    std::uint8_t* const row = rowAt(span.y);
    const RowScan<markReached> scan(row, border);
    top = std::min(top, static_cast<int>(span.y));
    bottom = std::max(bottom, static_cast<int>(span.y));
    int x = span.left;
    while (true) {
      x = scan.firstOpen(x, span.right + 1);
      if (x > span.right) break;
      const auto [left, right] = fillRunAt(row, scan, x);
      push(span.y + span.direction, left, right, span.direction);
      push(span.y - span.direction, left, span.left - 1, -span.direction);
      push(span.y - span.direction, span.right + 1, right, -span.direction);
      x = right + 2;  // right + 1 is blocked
    }
  }
  if (markReached) replaceValue(rowAt(top), rowAt(bottom + 1), kReached, paint);
  return {top, bottom};
}

}  // namespace

int Coord::roundedPixel() const {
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

Canvas::Canvas() {
  // Room for the pending runs of any fill the screens make, so that none
  // allocates; a fill of a page far more broken up still grows it.
  fillSpans_.reserve(4096);
  setGraphicsMode();
}

void Canvas::setGraphicsMode() {
  becomeUniform(0);
  for (int i = 0; i < 16; ++i) palette_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  foreground_ = 15;
  cursor_ = {};
  text_.forgetAll();
  ++version_;
}

void Canvas::clearPage() {
  becomeUniform(0);
  cursor_ = {};
  text_.forgetAll();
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
  beginDrawing(static_cast<int>(std::min(first.x, second.x)), static_cast<int>(std::min(first.y, second.y)),
               static_cast<int>(std::max(first.x, second.x)), static_cast<int>(std::max(first.y, second.y)));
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
  if (dy == 0) {
    fillRun(y, x1, x2, colour);
  } else if (ady < dx) {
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
  if (left == 0 && right == kLastX && top == 0 && bottom == kLastY) {
    becomeUniform(static_cast<std::uint8_t>(colour));
  } else {
    const BoxArea box{left, top, right, bottom, static_cast<std::uint8_t>(colour)};
    bands_.prepare(pixels_, top, bottom);
    bands_.mark(left, top, right, bottom);
    // The box owed before shows only where this one leaves it.
    if (owedBox_) writeBoxOutside(pixels_.data(), *owedBox_, box);
    owedBox_ = box;
  }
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
  const int top = std::max(cy - scale(r), 0);
  const int bottom = std::min(cy + scale(r), kLastY);
  const int left = std::max(cx - r, 0);
  const int right = std::min(cx + r, kLastX);
  if (top <= bottom && left <= right) beginDrawing(left, top, right, bottom);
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
  if (!onPage(x, y)) return;
  if (const std::optional<std::uint8_t> uniform = bands_.oneValue()) {
    // Every pixel is connected to the seed and none is the border, unless
    // all are: the fill paints the whole page or nothing.
    if (*uniform == b) return;
    becomeUniform(static_cast<std::uint8_t>(p));
    ++version_;
    return;
  }
  settle();
  if (pixels_[at(x, y)] == b) return;
  const auto [top, bottom] =
      p == b ? spanFill<false>(pixels_, fillSpans_, x, y, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(b))
             : spanFill<true>(pixels_, fillSpans_, x, y, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(b));
  bands_.prepare(pixels_, top, bottom);
  bands_.mark(0, top, kLastX, bottom);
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
  settle();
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
  if (image.width() == 0 || image.height() == 0) return;
  beginDrawing(left, top, left + image.width() - 1, top + image.height() - 1);
  copyRows(&pixels_[at(left, top)], image.pixels_.data(), image.width(), image.height());
  ++version_;
}

void Canvas::drawGlyph(int row, int column, std::uint8_t code, int colour, GlyphMode mode) {
  const char text = static_cast<char>(code);
  drawGlyphs(row, column, std::string_view(&text, 1), colour, mode);
}

void Canvas::drawGlyphs(int row, int column, std::string_view codes, int colour, GlyphMode mode) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns ||
      codes.size() > static_cast<std::size_t>(kTextColumns + 1 - column))
    throw RuntimeError(kIllegalCall, canvas_site::kDrawGlyph);
  requireColour(colour, canvas_site::kDrawGlyph);
  if (codes.empty()) return;
  const auto value = static_cast<std::uint8_t>(colour);
  if (mode == GlyphMode::Opaque && column == 1 && codes.size() >= GlyphRunCache::kShortest) {
    drawLeadingRow(row, codes, value);
  } else {
    const int top = kCellSize * (row - 1);
    const int left = kCellSize * (column - 1);
    beginDrawing(left, top, left + kCellSize * static_cast<int>(codes.size()) - 1, top + kCellSize - 1);
    std::uint8_t* const topLeft = &pixels_[at(left, top)];
    if (mode == GlyphMode::Opaque && codes.size() >= GlyphRunCache::kShortest)
      writeLongRow(topLeft, codes, value, 0);
    else
      writeGlyphs(topLeft, codes, value, mode);
  }
  text_.drew(row, column, codes, colour, mode);
  ++version_;
}

// A long row from the left edge is kept: its cells need no clear first, and
// are not written at all when their band still shows the row.
void Canvas::drawLeadingRow(int row, std::string_view codes, std::uint8_t colour) {
  writeOwedBox();
  const int band = row - 1;
  const GlyphRunCache::Row& kept =
      writeLongRow(&pixels_[at(0, kCellSize * band)], codes, colour, bands_.heldRow(band));
  bands_.coveredFromLeft(pixels_, band, kCellSize * static_cast<int>(codes.size()), kept.number, kept.spans);
}

const GlyphRunCache::Row& Canvas::writeLongRow(std::uint8_t* topLeft, std::string_view codes, std::uint8_t colour,
                                               std::uint64_t shown) {
  if (const GlyphRunCache::Row* kept = runs_.find(codes, colour)) {
    if (kept->number != shown) GlyphRunCache::copyTo(topLeft, *kept);
    return *kept;
  }
  writeGlyphs(topLeft, codes, colour, GlyphMode::Opaque);
  return runs_.keep(topLeft, codes, colour);
}

void Canvas::scrollTextArea() {
  // Text rows 2-24 are pixel rows 8-191; they move to 0-183 and row 24
  // (pixel rows 184-191) is cleared. Row 25 stays as it is.
  settle();
  const auto begin = pixels_.begin();
  std::copy(begin + static_cast<std::ptrdiff_t>(at(0, 8)), begin + static_cast<std::ptrdiff_t>(at(0, 192)),
            begin);
  std::fill(begin + static_cast<std::ptrdiff_t>(at(0, 184)), begin + static_cast<std::ptrdiff_t>(at(0, 192)),
            std::uint8_t{0});
  text_.scrolled();
  bands_.scrolledTextArea();
  ++version_;
}

void Canvas::saveTo(State& state) const {
  state.pixels = pixels();
  state.palette = palette_;
  state.foreground = foreground_;
  state.cursor = cursor_;
  text_.keepWritten(state.text);
}

void Canvas::restoreFrom(const State& state) {
  pixels_ = state.pixels;
  bands_.writtenWhole();
  owedBox_.reset();
  palette_ = state.palette;
  foreground_ = state.foreground;
  cursor_ = state.cursor;
  text_.restoreWritten(state.text);
  ++version_;
}

void Canvas::becomeUniform(std::uint8_t value) {
  owedBox_.reset();  // covered whole
  bands_.owe(value);
}

void Canvas::settle() const {
  bands_.payAll(pixels_);
  writeOwedBox();
}

void Canvas::writeOwedBox() const {
  if (owedBox_) {
    writeBox(pixels_.data(), *owedBox_);
    owedBox_.reset();
  }
}

void Canvas::beginDrawing(int left, int top, int right, int bottom) {
  writeOwedBox();
  bands_.prepare(pixels_, top, bottom);
  bands_.mark(left, top, right, bottom);
}

void Canvas::fillRun(int y, int x1, int x2, int colour) {
  writeRun(&pixels_[at(x1, y)], x2 - x1 + 1, static_cast<std::uint8_t>(colour));
}

}  // namespace sarvelina
