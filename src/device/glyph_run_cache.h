// Long rows of opaque glyphs as they were last drawn. An opaque row's
// pixels follow from its codes and colour alone, whatever the cells held
// before, so a row a program writes again and again (a menu, a title) is
// copied from here rather than drawn anew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/page_geometry.h"

namespace sarvelina {

class GlyphRunCache {
 public:
  // Rows shorter than this are drawn: copying them would cost as much.
  static constexpr std::size_t kShortest = 16;
  // Of a row, bit s set when pixels 64s to 64s + 63 of some line hold a
  // value other than 0.
  using Spans = std::uint16_t;

  struct Row {
    // The row's content id: numbered from 1, anew each time a row is drawn
    // here, so an id names one row's pixels for good.
    std::uint64_t id = 0;  // 0: nothing kept
    std::size_t length = 0;
    std::uint8_t colour = 0;
    std::uint64_t used = 0;
    Spans spans = 0;
    // Left unset until a row is kept: only the first length of each are read.
    std::array<char, kTextColumns> codes;
    std::array<std::uint8_t, kCellSize * kPageWidth> pixels;  // its lines as on the page, 640 apart
    int width() const { return kCellSize * static_cast<int>(length); }
  };

  // The row of these codes in this colour: the kept one, or else drawn and
  // kept in place of the row used longest ago.
  const Row& rowFor(std::string_view codes, std::uint8_t colour);

 private:
  Row* find(std::string_view codes, std::uint8_t colour);

  std::array<Row, 8> rows_;
  std::uint64_t clock_ = 0;
  std::uint64_t kept_ = 0;
};

}  // namespace sarvelina
