#include "present/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "device/canvas.h"
#include "device/font.h"
#include "errors/runtime_error.h"
#include "numbers/format_number.h"

namespace sarvelina {
namespace {

// Whether the cell shows exactly the character in the colour, every other
// pixel of it at value 0.
::testing::AssertionResult cellShows(const Canvas& canvas, int row, int column, char code, int colour) {
  const Glyph& shape = glyph(static_cast<std::uint8_t>(code));
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      const bool ink = (shape[static_cast<std::size_t>(dy)] & (0x80 >> dx)) != 0;
      const int x = 8 * (column - 1) + dx;
      const int y = 8 * (row - 1) + dy;
      if (canvas.pixel(x, y) != (ink ? colour : 0)) {
        return ::testing::AssertionFailure()
               << "cell (" << row << ", " << column << ") pixel (" << x << ", " << y << ") is "
               << int{canvas.pixel(x, y)} << ", not the '" << code << "' in colour " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult rowShows(const Canvas& canvas, int row, int column, std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto result = cellShows(canvas, row, column + static_cast<int>(i), text[i], colour);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

// Whether every pixel of the cell has the value.
bool cellIs(const Canvas& canvas, int row, int column, int value) {
  for (int y = 8 * (row - 1); y < 8 * row; ++y) {
    for (int x = 8 * (column - 1); x < 8 * column; ++x) {
      if (canvas.pixel(x, y) != value) return false;
    }
  }
  return true;
}

void paintPage(Canvas& canvas, int colour) { canvas.fillBox({0, 0}, {kPageWidth - 1, kPageHeight - 1}, colour); }

struct CursorCase {
  const char* what;
  TextCursor start;
  std::function<void(Canvas&)> write;
  TextCursor end;
};

TEST(Text, WhereTheCursorEnds) {
  const std::string title(86, 'T');
  const CursorCase cases[] = {
      {"86 characters ended", {1, 1}, [&](Canvas& c) { printText(c, title, true); }, {3, 1}},
      {"80 characters ended", {1, 1}, [](Canvas& c) { printText(c, std::string(80, 'x'), true); }, {2, 1}},
      {"10 characters in 6 cells", {5, 75}, [](Canvas& c) { printText(c, "0123456789", false); }, {6, 11}},
      {"6 characters in 6 cells", {5, 75}, [](Canvas& c) { printText(c, "012345", false); }, {5, 81}},
      {"6 characters in 6 cells ended", {5, 75}, [](Canvas& c) { printText(c, "012345", true); }, {6, 1}},
      {"longer than a row, from column 1",
       {3, 1},
       [](Canvas& c) { printText(c, std::string(100, 'x'), false); },
       {4, 21}},
      {"longer than a row, from column 2",
       {3, 2},
       [](Canvas& c) { printText(c, std::string(100, 'x'), false); },
       {5, 21}},
      {"one character on a full line", {5, 81}, [](Canvas& c) { printText(c, "x", false); }, {6, 2}},
      {"nothing on a full line", {5, 81}, [](Canvas& c) { printText(c, "", false); }, {5, 81}},
      {"a line end on a full line", {5, 81}, [](Canvas& c) { printText(c, "", true); }, {6, 1}},
      {"a line end on row 23", {23, 9}, [](Canvas& c) { newLine(c); }, {24, 1}},
      {"a line end on row 24", {24, 9}, [](Canvas& c) { newLine(c); }, {24, 1}},
      {"a line end on row 25", {25, 9}, [](Canvas& c) { newLine(c); }, {24, 1}},
      {"wrapping on row 24", {24, 75}, [](Canvas& c) { printText(c, "0123456789", false); }, {24, 11}},
      {"wrapping on row 25", {25, 75}, [](Canvas& c) { writeCharacters(c, "0123456789"); }, {24, 5}},
      {"characters with no fit test", {5, 75}, [](Canvas& c) { writeCharacters(c, "0123456789"); }, {6, 5}},
      {"characters on a full line", {5, 81}, [](Canvas& c) { writeCharacters(c, "ab"); }, {6, 3}},
      {"a number", {7, 10}, [](Canvas& c) { printNumber(c, 47.0f); }, {8, 1}},
      {"a number that does not fit", {5, 78}, [](Canvas& c) { printNumber(c, 50000.0f); }, {7, 1}},
      {"a number that fills the row", {5, 74}, [](Canvas& c) { printNumber(c, 50000.0f); }, {6, 1}},
  };
  for (const CursorCase& c : cases) {
    Canvas canvas;
    canvas.cursor() = c.start;
    c.write(canvas);
    EXPECT_EQ(canvas.cursor().row, c.end.row) << c.what;
    EXPECT_EQ(canvas.cursor().column, c.end.column) << c.what;
  }
}

TEST(Text, EmptyLinesAfterClearingThePage) {
  Canvas canvas;
  canvas.cursor() = {12, 30};
  canvas.clearPage();
  for (int i = 0; i < 3; ++i) printText(canvas, "", true);
  EXPECT_EQ(canvas.cursor().row, 4);
  EXPECT_EQ(canvas.cursor().column, 1);
}

TEST(Text, LocateRefusesPositionsOffTheGrid) {
  const TextCursor refused[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-3, 40}};
  for (const TextCursor& position : refused) {
    Canvas canvas;
    try {
      locate(canvas, position.row, position.column);
      ADD_FAILURE() << "locate(" << position.row << ", " << position.column << ") was accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.message(), "Illegal function call");
      EXPECT_EQ(error.site(), 0x0201);
    }
  }
  Canvas canvas;
  locate(canvas, 25, 80);
  EXPECT_EQ(canvas.cursor().row, 25);
  EXPECT_EQ(canvas.cursor().column, 80);
}

TEST(Text, CellsAreOpaqueInTheForegroundColour) {
  Canvas canvas;
  paintPage(canvas, 4);
  canvas.setColours(14);
  locate(canvas, 3, 5);
  printText(canvas, "R1:", false);
  printNumber(canvas, 47.0f);
  // The number item's own space separates it from the label, and its
  // trailing space blanks the cell after the digits.
  EXPECT_TRUE(rowShows(canvas, 3, 5, "R1: 47 ", 14));
  EXPECT_TRUE(cellIs(canvas, 3, 11, 0));
  EXPECT_TRUE(cellIs(canvas, 3, 12, 4));
  EXPECT_TRUE(cellIs(canvas, 3, 4, 4));
  EXPECT_EQ(canvas.foreground(), 14);
}

TEST(Text, TheTitleSpillsItsSpacesOntoTheNextRow) {
  Canvas canvas;
  paintPage(canvas, 4);
  const std::string title = std::string(40, 'A') + std::string(40, '\xA2') + std::string(6, ' ');
  printText(canvas, title, true);
  printText(canvas, "next", false);
  EXPECT_TRUE(rowShows(canvas, 1, 1, title.substr(0, 80), 15));
  for (int column = 1; column <= 6; ++column) EXPECT_TRUE(cellIs(canvas, 2, column, 0)) << column;
  EXPECT_TRUE(cellIs(canvas, 2, 7, 4));
  EXPECT_TRUE(rowShows(canvas, 3, 1, "next", 15));
}

TEST(Text, AnItemThatDoesNotFitStartsTheNextRowWhole) {
  Canvas canvas;
  paintPage(canvas, 4);
  locate(canvas, 5, 75);
  printText(canvas, "0123456789", false);
  for (int column = 75; column <= 80; ++column) EXPECT_TRUE(cellIs(canvas, 5, column, 4)) << column;
  EXPECT_TRUE(rowShows(canvas, 6, 1, "0123456789", 15));
  EXPECT_TRUE(cellIs(canvas, 6, 11, 4));

  // Written character by character, the same text is split at the row end.
  locate(canvas, 9, 75);
  writeCharacters(canvas, "0123456789");
  EXPECT_TRUE(rowShows(canvas, 9, 75, "012345", 15));
  EXPECT_TRUE(rowShows(canvas, 10, 1, "6789", 15));
}

TEST(Text, ALineEndAtTheBottomScrollsThePrintAreaOnly) {
  for (const int startRow : {24, 25}) {
    Canvas canvas;
    canvas.fillBox({0, 8}, {639, 15}, 2);     // text row 2
    canvas.fillBox({0, 184}, {639, 191}, 3);  // text row 24
    canvas.fillBox({0, 192}, {639, 199}, 5);  // text row 25
    locate(canvas, startRow, 1);
    printNumber(canvas, 47.0f);
    EXPECT_EQ(canvas.cursor().row, 24) << startRow;
    EXPECT_EQ(canvas.cursor().column, 1) << startRow;
    EXPECT_TRUE(cellIs(canvas, 1, 1, 2)) << startRow;
    EXPECT_TRUE(cellIs(canvas, 2, 1, 0)) << startRow;
    for (int column = 1; column <= 80; ++column) EXPECT_TRUE(cellIs(canvas, 24, column, 0)) << column;
    if (startRow == 24) {
      // The number was written on row 24 and moved up with it.
      EXPECT_TRUE(rowShows(canvas, 23, 1, " 47 ", 15));
      EXPECT_TRUE(cellIs(canvas, 23, 5, 3));
      EXPECT_TRUE(cellIs(canvas, 25, 1, 5));
    } else {
      EXPECT_TRUE(rowShows(canvas, 25, 1, " 47 ", 15));
      EXPECT_TRUE(cellIs(canvas, 25, 5, 5));
      EXPECT_TRUE(cellIs(canvas, 23, 1, 3));
    }
  }
}

}  // namespace
}  // namespace sarvelina

namespace sarvelina {
namespace {

// The texts of numbers printed before are kept and used again; whatever
// order values come in, each must print as its own text.
TEST(Text, NumbersPrintTheirOwnTextHoweverTheyRepeat) {
  std::vector<float> pool;
  for (int i = 0; i < 300; ++i) pool.push_back(static_cast<float>(i) * 0.37f - 20.0f);
  pool.insert(pool.end(), {12.0f, 0.025f, 1e-30f, -3.4e38f, 50000.0f, 5000.0f});
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  Canvas canvas;
  for (int i = 0; i < 4000; ++i) {
    // Runs of a few values, as a screen prints them, then any value.
    const float value = pool[i % 3 == 0 ? pick(random) : static_cast<std::size_t>(i % 7)];
    locate(canvas, 2, 1);
    printNumber(canvas, value);
    const std::string expected = formatNumber(value) + ' ';
    ASSERT_EQ(canvas.textRows()[1].substr(0, expected.size()), expected) << value;
  }
}

}  // namespace
}  // namespace sarvelina

namespace sarvelina {
namespace {

// A label and its number go to the page in one write when both fit on the
// row; wherever the cursor stands, the page must end as after the two items
// printed one by one.
TEST(Text, ALabelledNumberPrintsAsItsTwoItems) {
  struct Case {
    int row;
    int column;
    const char* text;
    float value;
  };
  const Case cases[] = {
      {5, 8, "R1:", 22000.0f},        // both fit
      {5, 70, "R1:", 22000.0f},       // exactly to the last column
      {5, 72, "HFE:", 150.0f},        // the number moves to the next row
      {5, 77, "Resistencia:", 4.7f},  // the text moves to the next row
      {24, 74, "VCC:", 15.0f},        // the number's row end scrolls the page
      {25, 75, "RL:", -1e-20f},       // below the print area
      {3, 1, "", 0.025f},             // no text at all
  };
  for (const Case& c : cases) {
    Canvas together;
    Canvas apart;
    for (Canvas* canvas : {&together, &apart}) {
      canvas->fillBox({0, 0}, {639, 199}, 3);
      canvas->drawGlyphs(c.row, 1, std::string(80, 'x'), 9, GlyphMode::Opaque);
      locate(*canvas, c.row, c.column);
    }
    printLabelled(together, c.text, c.value);
    printText(apart, c.text, false);
    printNumber(apart, c.value);
    EXPECT_TRUE(together.pixels() == apart.pixels()) << c.text << " at " << c.row << ", " << c.column;
    EXPECT_EQ(together.textRows(), apart.textRows()) << c.text;
    EXPECT_EQ(together.cursor().row, apart.cursor().row) << c.text;
    EXPECT_EQ(together.cursor().column, apart.cursor().column) << c.text;
  }
}

}  // namespace
}  // namespace sarvelina
