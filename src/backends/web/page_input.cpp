#include "backends/web/page_input.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/canvas.h"
#include "device/font.h"

namespace sarvelina {

namespace {

using Cell = std::array<std::uint8_t, kCellSize * kCellSize>;

Cell cellAt(const Canvas& page, int row, int column) {
  Cell cell{};
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      cell[static_cast<std::size_t>(y * kCellSize + x)] =
          page.pixel((column - 1) * kCellSize + x, (row - 1) * kCellSize + y);
    }
  }
  return cell;
}

// The value of a cell that is all one value (a blank on its ground), or -1.
int groundOf(const Cell& cell) {
  for (const std::uint8_t value : cell) {
    if (value != cell[0]) return -1;
  }
  return cell[0];
}

// Whether every pixel of the cell's lower half outside its character's ink
// has this value: both marks cover the lower half.
bool lowerGroundIs(const Cell& cell, const Glyph& ink, int value) {
  for (int y = kCellSize / 2; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      const bool inked = (ink[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      if (!inked && cell[static_cast<std::size_t>(y * kCellSize + x)] != value) return false;
    }
  }
  return true;
}

}  // namespace

PageInput pageInputOf(const Canvas& page) {
  const TextCursor cursor = page.cursor();
  const int mark = page.foreground();
  if (cursor.row < 1 || cursor.row > kTextRows || cursor.column < 1 || cursor.column > kTextColumns || mark == 0) {
    return PageInput::Key;
  }
  const TextRows rows = page.textRows();
  const std::string& row = rows[static_cast<std::size_t>(cursor.row - 1)];
  const Glyph& ink = glyph(static_cast<std::uint8_t>(row[static_cast<std::size_t>(cursor.column - 1)]));
  const Cell cell = cellAt(page, cursor.row, cursor.column);
  // The ground beside the cursor, where a blank cell shows it: a character
  // is written on 0, a box of colour shows its own value.
  const int besideColumn = cursor.column < kTextColumns ? cursor.column + 1 : cursor.column - 1;
  const int beside = groundOf(cellAt(page, cursor.row, besideColumn));
  if (beside >= 0 && lowerGroundIs(cell, ink, beside)) return PageInput::Key;
  for (const int ground : {0, beside}) {
    if (ground >= 0 && lowerGroundIs(cell, ink, ground ^ mark)) return PageInput::Line;
  }
  return PageInput::Key;
}

const char* pageInputName(PageInput input) { return input == PageInput::Line ? "line" : "key"; }

}  // namespace sarvelina
