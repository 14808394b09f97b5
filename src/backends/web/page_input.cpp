#include "backends/web/page_input.h"

#include <cstddef>
#include <cstdint>

#include "present/canvas.h"
#include "present/font.h"

namespace sarvelina {

PageInput pageInputOf(const Canvas& page) {
  const TextCursor cursor = page.cursor();
  if (cursor.row < 1 || cursor.row > kTextRows || cursor.column < 1 || cursor.column > kTextColumns) {
    return PageInput::Key;
  }
  const TextRows rows = page.textRows();
  const std::string& row = rows[static_cast<std::size_t>(cursor.row - 1)];
  const Glyph& ink = glyph(static_cast<std::uint8_t>(row[static_cast<std::size_t>(cursor.column - 1)]));
  const int left = (cursor.column - 1) * kCellSize;
  const int top = (cursor.row - 1) * kCellSize;
  bool unlitCell = true;  // a cell whose character is all ink shows no mark either
  for (int y = kCellSize / 2; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      const bool inked = (ink[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      if (inked) continue;
      unlitCell = false;
      if (page.pixel(left + x, top + y) == 0) return PageInput::Key;
    }
  }
  return unlitCell ? PageInput::Key : PageInput::Line;
}

const char* pageInputName(PageInput input) { return input == PageInput::Line ? "line" : "key"; }

}  // namespace sarvelina
