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
#include <utility>
#include <vector>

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

  // The cells written since the last clear, kept aside with a page (a
  // screen's kept frame) and put back over it later.
  class Written;
  void keepWritten(Written& out) const;
  // As after a clear and the writes of those cells.
  void restoreWritten(const Written& kept);

 private:
  using CellPixels = std::array<std::uint8_t, kCellSize * kCellSize>;
  struct Cell {
    CellPixels pixels{};  // the record, unless it is the plain glyph (plain)
    std::uint8_t code = ' ';
    std::uint8_t colour = 0;
    // The record is the opaque glyph of code in colour, as an opaque write
    // leaves it, and is only spelled out into pixels when a mark goes over
    // it: writing text then records three bytes a cell, not 64.
    bool plain = false;
    // Written since the page was last cleared when it equals the mirror's
    // generation: a clear forgets every cell by counting on, without
    // touching the cells (a clear writes the page once, not twice).
    std::uint32_t generation = 0;
  };
  bool written(const Cell& cell) const { return cell.generation == generation_; }
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  }
  static bool showsRecord(const Page& page, int row, int column, const Cell& cell);
  static CellPixels plainPixels(const Cell& cell);

  std::array<Cell, kTextRows * kTextColumns> cells_{};
  std::uint32_t generation_ = 1;
};

class TextMirror::Written {
 public:
  // Room for every cell is taken here, so that keeping never allocates.
  Written() { cells_.reserve(kTextRows * kTextColumns); }

 private:
  friend class TextMirror;
  std::vector<std::pair<std::size_t, Cell>> cells_;
};

}  // namespace sarvelina
