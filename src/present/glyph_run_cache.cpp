#include "present/glyph_run_cache.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarvelina {

namespace {

// Copies a block whose size is a multiple of 16 bytes, sixteen bytes to a
// store: left to itself the compiler turns a copy of a known size into a
// string move, which starts slowly on some processors.
void copyBlock(std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
#if defined(__SSE2__)
  if (size % 16 == 0) {
    for (std::size_t i = 0; i < size; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    return;
  }
#endif
  std::memcpy(to, from, size);
}

// Copies a row's eight pixel lines between stores whose lines lie the given
// distances apart; a whole page row is one block in both, so one copy.
void copyLines(std::uint8_t* to, std::size_t toStride, const std::uint8_t* from, std::size_t fromStride) {
  const std::size_t width = std::min(toStride, fromStride);
  if (toStride == fromStride) {
    copyBlock(to, from, kCellSize * width);
    return;
  }
  for (std::size_t line = 0; line < kCellSize; ++line) std::memcpy(to + line * toStride, from + line * fromStride, width);
}

// Which spans of the row's lines hold a value other than 0, eight pixels to
// a test.
GlyphRunCache::Spans spansOf(const std::uint8_t* pixels, std::size_t width) {
  unsigned spans = 0;
  for (std::size_t line = 0; line < kCellSize; ++line) {
    const std::uint8_t* const at = pixels + line * width;
    for (std::size_t x = 0; x < width; x += kCellSize) {
      std::uint64_t eight;
      std::memcpy(&eight, at + x, sizeof eight);
      if (eight != 0) spans |= 1u << (x / 64);
    }
  }
  return static_cast<GlyphRunCache::Spans>(spans);
}

}  // namespace

const GlyphRunCache::Row* GlyphRunCache::find(std::string_view codes, std::uint8_t colour) {
  for (Row& row : rows_) {
    if (row.number == 0 || row.length != codes.size() || row.colour != colour ||
        std::memcmp(row.codes.data(), codes.data(), codes.size()) != 0)
      continue;
    row.used = ++clock_;
    return &row;
  }
  return nullptr;
}

void GlyphRunCache::copyTo(std::uint8_t* topLeft, const Row& row) {
  copyLines(topLeft, kPageWidth, row.pixels.data(), kCellSize * row.length);
}

const GlyphRunCache::Row& GlyphRunCache::keep(const std::uint8_t* topLeft, std::string_view codes,
                                              std::uint8_t colour) {
  Row& row = *std::min_element(rows_.begin(), rows_.end(),
                               [](const Row& a, const Row& b) { return a.used < b.used; });
  const std::size_t width = kCellSize * codes.size();
  copyLines(row.pixels.data(), width, topLeft, kPageWidth);
  std::memcpy(row.codes.data(), codes.data(), codes.size());
  row.number = ++kept_;
  row.length = codes.size();
  row.colour = colour;
  row.used = ++clock_;
  row.spans = spansOf(row.pixels.data(), width);
  return row;
}

}  // namespace sarvelina
