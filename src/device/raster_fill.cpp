// The flood fill, run by run.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/raster.h"
#include "device/raster_stores.h"

namespace sarvelina::raster {

namespace {

constexpr int kLastY = kPageHeight - 1;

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
      if (const unsigned hits = blockedLanes(x - 16); hits != 0)
        return x - 16 + static_cast<int>(std::bit_width(hits)) - 1;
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
using Span = FillSpan;

// Fills run by run: each open run is grown to its full width and written at
// once; the row beyond it is searched under the run, and the row it came from
// only where the run sticks out past its parent (under the parent all is
// filled already). Every pixel is written once and scanned about twice.
// Returns the first and last rows it wrote on.
template <bool markReached>
std::pair<int, int> spanFill(PageView page, std::vector<Span>& spans, int seedX, int seedY, std::uint8_t paint,
                             std::uint8_t border) {
  const std::uint8_t written = markReached ? kReached : paint;
  const auto rowAt = [&](int y) { return page.at(0, y); };
  spans.clear();
  const auto push = [&](int y, int left, int right, int direction) {
    if (y < 0 || y > kLastY || left > right) return;
    spans.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
                     static_cast<std::int8_t>(direction)});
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

PageRect fill(PageView page, int x, int y, std::uint8_t paint, std::uint8_t border, std::vector<FillSpan>& spans) {
  if (*page.at(x, y) == border) return {};
  const auto [top, bottom] = paint == border ? spanFill<false>(page, spans, x, y, paint, border)
                                             : spanFill<true>(page, spans, x, y, paint, border);
  return {0, top, kPageWidth - 1, bottom};
}

}  // namespace sarvelina::raster
