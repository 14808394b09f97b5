// Rows of glyph cells.
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/font.h"
#include "device/raster.h"
#include "device/raster_stores.h"

namespace sarvelina::raster {

namespace {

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
void writeGlyphRows(std::uint8_t* topLeft, std::string_view codes, std::uint64_t colourLanes) {
  const std::array<GlyphInk, 256>& shapes = glyphInk();
  const auto shape = [&](std::size_t i) -> const GlyphInk& { return shapes[static_cast<std::uint8_t>(codes[i])]; };
  const std::size_t count = codes.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi64x(static_cast<long long>(colourLanes));
  for (; i + 2 <= count; i += 2) {
    const GlyphInk& left = shape(i);
    const GlyphInk& right = shape(i + 1);
    std::uint8_t* cellRow = topLeft + 8 * i;
    for (std::size_t line = 0; line < 8; ++line, cellRow += PageView::kStride) {
      const __m128i ink = _mm_and_si128(
          _mm_set_epi64x(static_cast<long long>(right[line]), static_cast<long long>(left[line])), colour);
      __m128i* const at = reinterpret_cast<__m128i*>(cellRow);
      _mm_storeu_si128(at, mode == GlyphMode::Opaque ? ink : _mm_xor_si128(_mm_loadu_si128(at), ink));
    }
  }
#endif
  for (; i < count; ++i) {
    const GlyphInk& cell = shape(i);
    std::uint8_t* cellRow = topLeft + 8 * i;
    for (std::size_t line = 0; line < 8; ++line, cellRow += PageView::kStride) {
      const std::uint64_t ink = cell[line] & colourLanes;
      store8(cellRow, mode == GlyphMode::Opaque ? ink : load8(cellRow) ^ ink);
    }
  }
}

}  // namespace

PageRect glyphRow(PageView page, int left, int top, std::string_view codes, std::uint8_t colour, GlyphMode mode) {
  const std::uint64_t colourLanes = 0x0101010101010101u * colour;
  std::uint8_t* const topLeft = page.at(left, top);
  if (mode == GlyphMode::Opaque)
    writeGlyphRows<GlyphMode::Opaque>(topLeft, codes, colourLanes);
  else
    writeGlyphRows<GlyphMode::ExclusiveOr>(topLeft, codes, colourLanes);
  return {left, top, left + kCellSize * static_cast<int>(codes.size()) - 1, top + kCellSize - 1};
}

}  // namespace sarvelina::raster
