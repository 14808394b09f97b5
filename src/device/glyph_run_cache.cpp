/*
 * Looks a row up by codes and colour; on a miss, draws it over a stored row and renews that row's
 * id, use stamp and spans.
 */
#include "device/glyph_run_cache.h"

#include <algorithm>
#include <cstring>

#include "device/raster.h"

namespace sarvelina {

namespace {

// Which spans of the row's lines hold a value other than 0, eight pixels to
// a test.
GlyphRunCache::Spans spansOf(const std::uint8_t* pixels, std::size_t width) {
  unsigned spans = 0;
  for (std::size_t line = 0; line < kCellSize; ++line) {
    const std::uint8_t* const at = pixels + line * PageView::kStride;
    for (std::size_t x = 0; x < width; x += kCellSize) {
      std::uint64_t eight;
      std::memcpy(&eight, at + x, sizeof eight);
      // Eight pixels starting at a multiple of 8 never straddle two spans: x = 72 sets bit 1.
      if (eight != 0) spans |= 1u << (x / 64);
    }
  }
  return static_cast<GlyphRunCache::Spans>(spans);
}

}  // namespace

GlyphRunCache::Row* GlyphRunCache::find(std::string_view codes, std::uint8_t colour) {
  for (Row& row : rows_) {
    // Id and length are tested first, so memcmp reads only codes already filled in.
    if (row.id == 0 || row.length != codes.size() || row.colour != colour ||
        std::memcmp(row.codes.data(), codes.data(), codes.size()) != 0)
      continue;
    row.used = ++clock_;
    return &row;
  }
  return nullptr;
}

const GlyphRunCache::Row& GlyphRunCache::rowFor(std::string_view codes, std::uint8_t colour) {
  if (const Row* kept = find(codes, colour)) return *kept;
  // Empty rows have used 0 and stamps start at 1, so they go before any kept row is replaced.
  Row& row = *std::min_element(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.used < b.used; });
  const std::size_t width = kCellSize * codes.size();
  raster::glyphRow(PageView{row.pixels.data()}, 0, 0, codes, colour, GlyphMode::Opaque);
  std::memcpy(row.codes.data(), codes.data(), codes.size());
  // With a new id, a band recorded under the old one cannot match these pixels.
  row.id = ++kept_;
  row.length = codes.size();
  row.colour = colour;
  row.used = ++clock_;
  row.spans = spansOf(row.pixels.data(), width);
  return row;
}

}  // namespace sarvelina
