#include "present/text_mirror.h"

#include <algorithm>

#include "present/font.h"

namespace sarvelina {

namespace {

constexpr std::size_t kCellPixels = kCellSize * kCellSize;

const std::uint8_t* cellRow(const TextMirror::Page& page, int row, int column, int line) {
  const int x = kCellSize * (column - 1);
  const int y = kCellSize * (row - 1) + line;
  return page.data() + static_cast<std::size_t>(y * kPageWidth + x);
}

}  // namespace

void TextMirror::drew(const Page& page, int row, int column, std::uint8_t code, int colour,
                      GlyphMode mode) {
  Cell& cell = cells_[index(row, column)];
  if (mode == GlyphMode::Opaque) {
    for (int line = 0; line < kCellSize; ++line) {
      const std::uint8_t* source = cellRow(page, row, column, line);
      std::copy(source, source + kCellSize, cell.pixels.begin() + line * kCellSize);
    }
    cell.code = code;
    cell.written = true;
    return;
  }
  if (!cell.written) return;
  const Glyph& bits = glyph(code);
  for (std::size_t i = 0; i < kCellPixels; ++i) {
    if ((bits[i / kCellSize] & (0x80 >> (i % kCellSize))) != 0)
      cell.pixels[i] = static_cast<std::uint8_t>(cell.pixels[i] ^ colour);
  }
}

void TextMirror::scrolled() {
  // Rows 2-24 are cells 80 .. 24*80-1; they move down to 0 .. 23*80-1.
  const auto begin = cells_.begin();
  std::move(begin + kTextColumns, begin + (kTextRows - 1) * kTextColumns, begin);
  std::fill(begin + (kTextRows - 2) * kTextColumns, begin + (kTextRows - 1) * kTextColumns, Cell{});
}

void TextMirror::forgetAll() { cells_.fill(Cell{}); }

bool TextMirror::showsRecord(const Page& page, int row, int column, const Cell& cell) {
  for (int line = 0; line < kCellSize; ++line) {
    const std::uint8_t* source = cellRow(page, row, column, line);
    if (!std::equal(source, source + kCellSize, cell.pixels.begin() + line * kCellSize)) return false;
  }
  return true;
}

TextRows TextMirror::rows(const Page& page) const {
  TextRows rows;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string& text = rows[static_cast<std::size_t>(row - 1)];
    text.assign(kTextColumns, ' ');
    for (int column = 1; column <= kTextColumns; ++column) {
      const Cell& cell = cells_[index(row, column)];
      if (cell.written && showsRecord(page, row, column, cell))
        text[static_cast<std::size_t>(column - 1)] = static_cast<char>(cell.code);
    }
  }
  return rows;
}

}  // namespace sarvelina
