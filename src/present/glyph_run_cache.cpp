#include "present/glyph_run_cache.h"

#include <algorithm>
#include <cstring>

namespace sarvelina {

bool GlyphRunCache::copyTo(std::uint8_t* topLeft, std::string_view codes, std::uint8_t colour) {
  for (Row& row : rows_) {
    if (row.length != codes.size() || row.colour != colour ||
        std::memcmp(row.codes.data(), codes.data(), codes.size()) != 0)
      continue;
    const std::size_t width = kCellSize * codes.size();
    for (std::size_t line = 0; line < kCellSize; ++line)
      std::memcpy(topLeft + line * kPageWidth, row.pixels.data() + line * width, width);
    row.used = ++clock_;
    return true;
  }
  return false;
}

void GlyphRunCache::keep(const std::uint8_t* topLeft, std::string_view codes, std::uint8_t colour) {
  Row& row = *std::min_element(rows_.begin(), rows_.end(),
                               [](const Row& a, const Row& b) { return a.used < b.used; });
  const std::size_t width = kCellSize * codes.size();
  for (std::size_t line = 0; line < kCellSize; ++line)
    std::memcpy(row.pixels.data() + line * width, topLeft + line * kPageWidth, width);
  std::memcpy(row.codes.data(), codes.data(), codes.size());
  row.length = codes.size();
  row.colour = colour;
  row.used = ++clock_;
}

}  // namespace sarvelina
