// What the page's text grid says: beside the pixels, the character last
// written in each of the 80 x 25 cells, so that the texts on screen can be
// read out and copied. It costs the drawing operations nothing: a glyph
// write records its code and the cell's 64 pixel values as written, and a
// cell whose pixels no longer equal that record has been drawn over since
// and reads as forgotten.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "present/page_geometry.h"

namespace sarvelina {

// The 25 rows of the grid, 80 code page 437 codes each; a forgotten cell, or
// one never written, reads as a space.
using TextRows = std::array<std::string, kTextRows>;

class TextMirror {
 public:
  using Page = std::array<std::uint8_t, kPageWidth * kPageHeight>;

  // After drawGlyph put this code in the cell. An opaque glyph is the cell's
  // new character. An exclusive-or glyph is the line editor's cursor mark,
  // no character: it is applied to the record as to the pixels, so a cell
  // that held its character still does, under the mark and after it.
  void drew(const Page& page, int row, int column, std::uint8_t code, int colour, GlyphMode mode);
  // After the text area scrolled: rows 2-24 move up one, row 24 is empty.
  void scrolled();
  // After the whole page was cleared.
  void forgetAll();

  TextRows rows(const Page& page) const;

 private:
  using CellPixels = std::array<std::uint8_t, kCellSize * kCellSize>;
  struct Cell {
    CellPixels pixels{};
    std::uint8_t code = ' ';
    bool written = false;
  };
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  }
  static bool showsRecord(const Page& page, int row, int column, const Cell& cell);

  std::array<Cell, kTextRows * kTextColumns> cells_{};
};

}  // namespace sarvelina
