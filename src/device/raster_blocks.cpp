// Blocks of pixels copied onto the page, and the text area's scroll.
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/raster.h"
#include "device/raster_stores.h"

namespace sarvelina::raster {

namespace {

// Copies a block: one of a row's size whose size is a multiple of 16 bytes
// sixteen bytes to a store (left to itself the compiler turns a copy of a
// known size into a string move, which starts slowly on some processors);
// a larger one by the library, which has wider stores.
constexpr std::size_t kLargeBlock = 2 * kCellSize * kPageWidth;

void copyWhole(std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
#if defined(__SSE2__)
  if (size % 16 == 0 && size < kLargeBlock) {
    for (std::size_t i = 0; i < size; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    return;
  }
#endif
  std::memcpy(to, from, size);
}

// Copies a block of rows, each width pixels, from another store (never
// overlapping) to the page. The rows of an image are short: they are written
// inline, the last store of each width overlapping the one before it, where
// a library call would cost more than the copy; how is chosen once a block.
void copyRows(std::uint8_t* to, const std::uint8_t* from, std::size_t fromStride, int width, int height) {
  const auto eachRow = [&](auto copyRow) {
    for (int row = 0; row < height; ++row, to += PageView::kStride, from += fromStride) copyRow(to, from);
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

}  // namespace

PageRect copyBlock(PageView page, int left, int top, const std::uint8_t* from, std::size_t fromStride, int width,
                   int height) {
  std::uint8_t* const to = page.at(left, top);
  if (fromStride == PageView::kStride && static_cast<std::size_t>(width) == fromStride) {
    // Whole lines lie end to end in both: one copy.
    copyWhole(to, from, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } else {
    copyRows(to, from, fromStride, width, height);
  }
  return {left, top, left + width - 1, top + height - 1};
}

PageRect scrollTextArea(PageView page) {
  // Text rows 2-24 are pixel rows 8-191; they move to 0-183 and row 24
  // (pixel rows 184-191) becomes 0.
  std::memmove(page.at(0, 0), page.at(0, 8), PageView::kStride * 184);
  for (int y = 184; y < 192; ++y) std::memset(page.at(0, y), 0, kPageWidth);
  return {0, 0, kPageWidth - 1, 191};
}

}  // namespace sarvelina::raster
