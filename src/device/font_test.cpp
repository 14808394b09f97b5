/*
 * Checks the font's bitmaps by the properties a reader of the screen would notice, not against
 * stored copies of them. The tests fetch glyphs through glyph() and share two helpers, one that
 * reads a single pixel and one that detects an empty cell. They run independently and cover solid
 * and empty cells, distinct ASCII shapes, letter spacing, the shape of one accented letter, and
 * the joins between box-drawing characters.
 */
#include "device/font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sarvelina {
namespace {

// Column 0 tests mask 0x80 and column 7 tests 0x01. Callers must keep row within 0 to 7, because
// the array access is unchecked.
bool ink(const Glyph& g, int row, int column) { return (g[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0; }

bool blank(const Glyph& g) {
  for (const std::uint8_t row : g)
    if (row != 0) return false;
  return true;
}

TEST(FontTest, BlocksAndBlanks) {
  for (const std::uint8_t row : glyph(219)) EXPECT_EQ(row, 0xFF);
  const Glyph& lowerHalf = glyph(220);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(lowerHalf[static_cast<std::size_t>(row)], row < 4 ? 0x00 : 0xFF);
  for (const int code : {0, 32, 255}) EXPECT_TRUE(blank(glyph(static_cast<std::uint8_t>(code)))) << code;
}

TEST(FontTest, PrintableAsciiGlyphsAreInkedAndAllDifferent) {
  std::map<Glyph, int> seen;
  for (int code = 33; code <= 126; ++code) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(blank(g)) << static_cast<char>(code);
    // A failed emplace leaves the map unchanged, so where points at the earlier code with the same
    // bitmap and the message can name both characters.
    const auto [where, fresh] = seen.emplace(g, code);
    EXPECT_TRUE(fresh) << static_cast<char>(code) << " looks like " << static_cast<char>(where->second);
  }
}

// Letters and digits leave the rightmost column clear, so that neighbouring
// characters of a word never run together.
TEST(FontTest, LettersAndDigitsKeepAGapToTheirRightNeighbour) {
  // The \xA2 stays last because a hex escape swallows any hex digits that follow it.
  const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\xA2";
  for (const char c : characters) {
    // Where char is signed, \xA2 is negative; the cast turns it back into 162.
    const Glyph& g = glyph(static_cast<std::uint8_t>(c));
    for (int row = 0; row < 8; ++row) EXPECT_FALSE(ink(g, row, 7)) << c << " row " << row;
  }
}

// The o with an acute accent: a mark, a blank row, and under it a closed
// ring like the o's.
TEST(FontTest, AccentedOHasAMarkAboveARing) {
  const Glyph& g = glyph(0xA2);
  int firstBlank = -1;
  // Starting at row 1 keeps an empty top row from being taken for the gap under the mark.
  for (int row = 1; row < 8 && firstBlank < 0; ++row)
    if (g[static_cast<std::size_t>(row)] == 0) firstBlank = row;
  // Must be fatal: the code below uses firstBlank as an array index, and -1 would be out of range.
  ASSERT_GT(firstBlank, 0);
  EXPECT_NE(g[0] | g[1], 0) << "no mark on top";

  // Blank cells of the lower part that cannot reach the cell's edge are the
  // ring's hole.
  std::array<std::array<bool, 8>, 8> outsideCells{};
  // Returns a reference so that the fill can both test and mark a cell through it.
  const auto outside = [&outsideCells](int row, int column) -> bool& {
    return outsideCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  };
  std::vector<std::pair<int, int>> work;
  for (int row = firstBlank; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if ((row == firstBlank || row == 7 || column == 0 || column == 7) && !ink(g, row, column))
        work.push_back({row, column});
  // Flood fill from the blank border cells. Neighbours may lie off the grid, so the range check
  // precedes any lookup. A cell can be queued twice but is expanded once, which ends the loop.
  // Steps are never diagonal, so ring strokes touching only at corners still enclose: rows 0x78,
  // 0xCC, 0x78 leave columns 2 and 3 of the middle row as a hole of two cells.
  while (!work.empty()) {
    // Copies the pair, since pop_back destroys the element.
    const auto [row, column] = work.back();
    work.pop_back();
    if (row < firstBlank || row > 7 || column < 0 || column > 7) continue;
    if (outside(row, column) || ink(g, row, column)) continue;
    outside(row, column) = true;
    work.insert(work.end(), {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}});
  }
  int hole = 0;
  for (int row = firstBlank; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (!ink(g, row, column) && !outside(row, column)) ++hole;
  EXPECT_GT(hole, 0) << "the letter under the mark is not closed like an o";

  // The acute and the grave differ.
  EXPECT_NE(glyph(0xA2), glyph(0x95));
}

// Box-drawing characters meet their neighbours: a single line leaves the
// cell at offset 3, a double one at offsets 2 and 4, on every side it has.
TEST(FontTest, BoxDrawingLinesMeetAtTheCellEdges) {
  enum Line { None = 0, Single = 1, Double = 2 };
  const struct {
    int code;
    Line up, down, left, right;
  } cases[] = {
      {179, Single, Single, None, None},     {196, None, None, Single, Single},
      {218, None, Single, None, Single},     {191, None, Single, Single, None},
      {192, Single, None, None, Single},     {217, Single, None, Single, None},
      {197, Single, Single, Single, Single}, {186, Double, Double, None, None},
      {205, None, None, Double, Double},     {201, None, Double, None, Double},
      {187, None, Double, Double, None},     {200, Double, None, None, Double},
      {188, Double, None, Double, None},     {206, Double, Double, Double, Double},
      {216, Single, Single, Double, Double}, {215, Double, Double, Single, Single},
  };
  const auto expected = [](Line line) {
    if (line == Single) return std::set<int>{3};
    if (line == Double) return std::set<int>{2, 4};
    return std::set<int>{};
  };
  // Offsets are columns on the top and bottom edges, rows on the left and right. Whole sets are
  // compared, so stray ink fails as well as a missing line: 218 needs {3} at the bottom and right,
  // and nothing at the top and left.
  for (const auto& c : cases) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(c.code));
    std::set<int> top, bottom, left, right;
    for (int i = 0; i < 8; ++i) {
      if (ink(g, 0, i)) top.insert(i);
      if (ink(g, 7, i)) bottom.insert(i);
      if (ink(g, i, 0)) left.insert(i);
      if (ink(g, i, 7)) right.insert(i);
    }
    EXPECT_EQ(top, expected(c.up)) << c.code;
    EXPECT_EQ(bottom, expected(c.down)) << c.code;
    EXPECT_EQ(left, expected(c.left)) << c.code;
    EXPECT_EQ(right, expected(c.right)) << c.code;
  }
}

}  // namespace
}  // namespace sarvelina
