#include "present/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "device/canvas.h"
#include "errors/runtime_error.h"
#include "numbers/format_number.h"

namespace sarvelina {

namespace {

// The column after the last one: the line is full, the next character first
// ends the line.
constexpr int kLineFull = kTextColumns + 1;
// The bottom row of the print area; row 25 lies below it and does not scroll.
constexpr int kPrintAreaBottom = kTextRows - 1;

constexpr std::uint16_t kSiteLocate = 0x0201;

// Writes one text or number item: an item that does not fit on the rest of
// the row starts the next one, unless the cursor already stands at its start.
void writeItem(Canvas& canvas, std::string_view item) {
  const int cellsLeft = kLineFull - canvas.cursor().column;
  if (canvas.cursor().column != 1 && static_cast<long long>(item.size()) > cellsLeft) {
    newLine(canvas);
  }
  writeCharacters(canvas, item);
}

// The printed texts of the values printed last (the number and the space
// after it), by the value's bits.
class PrintedNumbers {
 public:
  // Valid until the next call.
  std::string_view text(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Two places for each value, the newer first, so that two values a
    // screen prints cannot keep pushing each other out.
    const std::size_t at = (((bits ^ (bits >> 16)) * 0x9E3779B1u) >> (32 - kIndexBits)) & ~std::size_t{1};
    Entry& newer = entries_[at];
    Entry& older = entries_[at + 1];
    if (older.length != 0 && older.bits == bits) std::swap(newer, older);
    Entry& entry = newer;
    if (entry.length == 0 || entry.bits != bits) {
      const std::string made = formatNumber(value) + ' ';
      if (made.size() > entry.text.size()) {
        overlong_ = made;
        return overlong_;
      }
      older = entry;
      std::copy(made.begin(), made.end(), entry.text.begin());
      entry.length = static_cast<std::uint8_t>(made.size());
      entry.bits = bits;
    }
    return {entry.text.data(), entry.length};
  }

 private:
  static constexpr int kIndexBits = 6;
  struct Entry {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;  // 0: empty (a number's text is never empty)
    std::array<char, 19> text;
  };
  std::array<Entry, 1u << kIndexBits> entries_{};
  std::string overlong_;  // no such text is known, but nothing is cut short
};

}  // namespace

void locate(Canvas& canvas, int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    throw RuntimeError("Illegal function call", kSiteLocate);
  }
  canvas.cursor() = {row, column};
}

void printText(Canvas& canvas, std::string_view text, bool endLine) {
  writeItem(canvas, text);
  if (endLine) newLine(canvas);
}

// Screens print the same values each time they are drawn, and the rule that
// makes a number's text is long: the texts printed last are kept.
std::string_view numberItem(float value) {
  thread_local PrintedNumbers printed;
  return printed.text(value);
}

void printNumber(Canvas& canvas, float value) {
  writeItem(canvas, numberItem(value));
  newLine(canvas);
}

void printLabelled(Canvas& canvas, std::string_view text, float value) {
  const std::string_view number = numberItem(value);
  const std::size_t cellsLeft = static_cast<std::size_t>(kLineFull - canvas.cursor().column);
  if (text.empty() || text.size() + number.size() > cellsLeft) {
    // Something moves to the next row: the two items one by one.
    printText(canvas, text, false);
    printNumber(canvas, value);
    return;
  }
  // Both fit on the row as they are: its cells in one write.
  std::array<char, kTextColumns> cells;
  std::copy(text.begin(), text.end(), cells.begin());
  std::copy(number.begin(), number.end(), cells.begin() + static_cast<std::ptrdiff_t>(text.size()));
  writeCharacters(canvas, std::string_view(cells.data(), text.size() + number.size()));
  newLine(canvas);
}

void newLine(Canvas& canvas) {
  TextCursor& cursor = canvas.cursor();
  cursor.column = 1;
  if (cursor.row > kPrintAreaBottom) {
    cursor.row = kPrintAreaBottom;
    canvas.scrollTextArea();
  } else if (cursor.row == kPrintAreaBottom) {
    canvas.scrollTextArea();
  } else {
    ++cursor.row;
  }
}

void writeCharacters(Canvas& canvas, std::string_view text) {
  // Cell by cell, a full line ending before the next character; the cells
  // that fit on the row go to the page in one call.
  while (!text.empty()) {
    if (canvas.cursor().column >= kLineFull) newLine(canvas);
    TextCursor& cursor = canvas.cursor();
    const std::string_view fits = text.substr(0, static_cast<std::size_t>(kLineFull - cursor.column));
    canvas.drawGlyphs(cursor.row, cursor.column, fits, canvas.foreground(), GlyphMode::Opaque);
    cursor.column += static_cast<int>(fits.size());
    text.remove_prefix(fits.size());
  }
}

}  // namespace sarvelina
