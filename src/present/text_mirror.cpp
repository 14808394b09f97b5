/*
 * Records glyph writes cell by cell and compares the records with the page's pixels only when the
 * rows are read, so other drawing need not be reported here. Clears and scrolls must be, in the
 * order the page undergoes them, since a record is never rebuilt from pixels. A cell counts as
 * written only while its generation equals the mirror's, and clearing, scrolling and restoring all
 * rely on that stamp.
 */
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

void TextMirror::drew(const Page&, int row, int column, std::uint8_t code, int colour, GlyphMode mode) {
  Cell& cell = cells_[index(row, column)];
  if (mode == GlyphMode::Opaque) {
    cell.code = code;
    cell.colour = static_cast<std::uint8_t>(colour);
    cell.plain = true;
    cell.generation = generation_;
    return;
  }
  if (!written(cell)) return;
  // The mark needs real pixels to combine with; a second identical mark restores their values,
  // though the cell stays spelled out.
  if (cell.plain) {
    cell.pixels = plainPixels(cell);
    cell.plain = false;
  }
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
  // A fresh Cell has generation 0, which generation_ never keeps, so row 24 reads as unwritten;
  // row 25 stays as it was.
  std::fill(begin + (kTextRows - 2) * kTextColumns, begin + (kTextRows - 1) * kTextColumns, Cell{});
}

void TextMirror::forgetAll() {
  if (++generation_ == 0) {  // after four billion clears: start the count afresh
    // Without this, stamps from before the wrap could match the new count and bring old characters
    // back.
    cells_.fill(Cell{});
    generation_ = 1;
  }
}

TextMirror::CellPixels TextMirror::plainPixels(const Cell& cell) {
  // What an opaque write leaves: ink in the colour, the rest 0.
  CellPixels pixels{};
  const Glyph& bits = glyph(cell.code);
  for (std::size_t i = 0; i < kCellPixels; ++i)
    if ((bits[i / kCellSize] & (0x80 >> (i % kCellSize))) != 0) pixels[i] = cell.colour;
  return pixels;
}

bool TextMirror::showsRecord(const Page& page, int row, int column, const Cell& cell) {
  const CellPixels record = cell.plain ? plainPixels(cell) : cell.pixels;
  for (int line = 0; line < kCellSize; ++line) {
    const std::uint8_t* source = cellRow(page, row, column, line);
    if (!std::equal(source, source + kCellSize, record.begin() + line * kCellSize)) return false;
  }
  return true;
}

void TextMirror::keepWritten(Written& out) const {
  out.cells_.clear();
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (written(cells_[i])) out.cells_.emplace_back(i, cells_[i]);
}

void TextMirror::restoreWritten(const Written& kept) {
  forgetAll();
  for (const auto& [at, cell] : kept.cells_) {
    cells_[at] = cell;
    // The kept stamp dates from the time of keeping and would not match after forgetAll.
    cells_[at].generation = generation_;
  }
}

TextRows TextMirror::rows(const Page& page) const {
  TextRows rows;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string& text = rows[static_cast<std::size_t>(row - 1)];
    text.assign(kTextColumns, ' ');
    for (int column = 1; column <= kTextColumns; ++column) {
      const Cell& cell = cells_[index(row, column)];
      if (written(cell) && showsRecord(page, row, column, cell))
        text[static_cast<std::size_t>(column - 1)] = static_cast<char>(cell.code);
    }
  }
  return rows;
}

}  // namespace sarvelina
