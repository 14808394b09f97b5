// Long rows of opaque glyphs as they were last written. An opaque row's
// pixels follow from its codes and colour alone, whatever the cells held
// before, so a row a program writes again and again (a menu, a title) is
// copied from here rather than drawn anew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "present/page_geometry.h"

namespace sarvelina {

class GlyphRunCache {
 public:
  // Rows shorter than this are drawn: copying them would cost as much.
  static constexpr std::size_t kShortest = 16;
  // Of a row, bit s set when pixels 64s to 64s + 63 of some line hold a
  // value other than 0.
  using Spans = std::uint16_t;

  struct Row {
    // Numbered from 1, anew each time a row is kept, so a number names one
    // row's pixels for good.
    std::uint64_t number = 0;  // 0: nothing kept
    std::size_t length = 0;
    std::uint8_t colour = 0;
    std::uint64_t used = 0;
    Spans spans = 0;
    // Left unset until a row is kept: only the first length of each are read.
    std::array<char, kTextColumns> codes;
    std::array<std::uint8_t, kCellSize * kPageWidth> pixels;  // the lines end to end
  };

  // The kept row of these codes in this colour, or null.
  const Row* find(std::string_view codes, std::uint8_t colour);
  // Writes the kept row's pixels to the page from its top-left pixel.
  static void copyTo(std::uint8_t* topLeft, const Row& row);
  // Keeps the row as the page shows it from its top-left pixel, in place of
  // the row used longest ago.
  const Row& keep(const std::uint8_t* topLeft, std::string_view codes, std::uint8_t colour);

 private:
  std::array<Row, 8> rows_;
  std::uint64_t clock_ = 0;
  std::uint64_t kept_ = 0;
};

}  // namespace sarvelina
