// What the page's text grid says: beside the pixels, the character last
// written in each of the 80 x 25 cells, so that the texts on screen can be
// read out and copied. It costs the drawing operations little: a row of
// glyphs records each cell's code and colour (which give the cell's 64 pixel
// values as written), and a cell whose pixels no longer equal that record
// has been drawn over since and reads as forgotten.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/page_geometry.h"

namespace sarvelina {

// The 25 rows of the grid, 80 code page 437 codes each; a forgotten cell, or
// one never written, reads as a space.
using TextRows = std::array<std::string, kTextRows>;

class TextMirror {
 public:
  using Page = std::array<std::uint8_t, kPageWidth * kPageHeight>;

  // After drawGlyphs put these codes in the cells from (row, column)
  // rightwards. An opaque glyph is its cell's new character. An exclusive-or
  // glyph is the line editor's cursor mark, no character: it is applied to
  // the record as to the pixels, so a cell that held its character still
  // does, under the mark and after it.
  void drew(int row, int column, std::string_view codes, int colour, GlyphMode mode);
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
  static constexpr std::size_t kCells = kTextRows * kTextColumns;
  // One cell's record, as a kept frame holds it.
  struct Cell {
    CellPixels pixels{};
    std::uint8_t code = ' ';
    std::uint8_t colour = 0;
    bool plain = false;
  };
  bool written(std::size_t at) const { return generations_[at] == generation_; }
  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  }
  bool showsRecord(const Page& page, int row, int column) const;
  CellPixels plainPixels(std::size_t at) const;
  void mark(std::size_t at, std::uint8_t code, int colour);

  // Each cell's record in arrays of its own, so that a row of text records
  // a few contiguous bytes a cell. The record is the opaque glyph of codes_
  // in colours_, as an opaque write leaves it, while plain_ is set; only
  // when a mark goes over it is it spelled out into pixels_.
  std::array<std::uint8_t, kCells> codes_{};
  std::array<std::uint8_t, kCells> colours_{};
  std::array<bool, kCells> plain_{};
  // Left unset until a mark spells a record out: nothing reads it before.
  std::array<CellPixels, kCells> pixels_;
  // A cell was written since the page was last cleared when its entry
  // equals generation_: a clear forgets every cell by counting on, without
  // touching the cells (a clear writes the page once, not twice).
  std::array<std::uint32_t, kCells> generations_{};
  std::uint32_t generation_ = 1;
};

class TextMirror::Written {
 public:
  // Room for every cell is taken here, so that keeping never allocates.
  Written() { cells_.reserve(kCells); }

 private:
  friend class TextMirror;
  std::vector<std::pair<std::size_t, Cell>> cells_;
};

}  // namespace sarvelina
