/*
 * Checks that the canvas keeps a record of the characters written to it, in step with its pixels.
 * The tests build a page through pageWith, draw, clear or scroll on it, and compare the rows from
 * textRows, mostly through rowText, with what should still be readable. Rows and columns count
 * from 1 and a cell is 8 by 8 pixels, so row 2 is y 8-15; the pixel coordinates in the tests
 * follow from that.
 */
#include "device/text_mirror.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/canvas.h"
#include "present/text.h"

namespace sarvelina {
namespace {

// The canvas is large; keep it off the stack.
std::unique_ptr<Canvas> pageWith(int row, int column, std::string_view text) {
  auto canvas = std::make_unique<Canvas>();
  locate(*canvas, row, column);
  writeCharacters(*canvas, text);
  return canvas;
}

// Row counts from 1. Trailing blanks are cut and leading ones kept; on a blank row
// find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string rowText(const Canvas& canvas, int row) {
  const std::string text = canvas.textRows()[static_cast<std::size_t>(row - 1)];
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextMirror, ReadsBackWhatWasWrittenAndBlanksTheRest) {
  const auto canvas = pageWith(3, 15, "ICQ= 1.2\xA2");
  const TextRows rows = canvas->textRows();
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 80u);
  // Column 15 leaves 14 blanks before the text; 14 + 9 characters + 57 make the 80 columns.
  EXPECT_EQ(rows[2], std::string(14, ' ') + "ICQ= 1.2\xA2" + std::string(57, ' '));
  EXPECT_EQ(rowText(*canvas, 1), "");
  // A later write covers the earlier character.
  locate(*canvas, 3, 15);
  writeCharacters(*canvas, "X");
  EXPECT_EQ(rowText(*canvas, 3), std::string(14, ' ') + "XCQ= 1.2\xA2");
}

TEST(TextMirror, DrawingOverACellForgetsItAndOnlyIt) {
  struct Case {
    const char* what;
    void (*draw)(Canvas&);
    const char* left;  // what row 2 then says
  };
  // Touching part of a cell is enough to lose its character: the first box covers only y 8-9 of
  // row 2. The circle stays within column 1, and the last box starts at x 32, one pixel past
  // column 4.
  const Case cases[] = {
      // Columns 1-4 are pixels 0-31; column 2 is x 8-15.
      {"a line through column 2",
       [](Canvas& c) {
         c.drawLine({9, 0}, {9, 30}, 12);
       },
       "a cd"},
      {"a box over columns 3-4",
       [](Canvas& c) {
         c.fillBox({16, 8}, {31, 9}, 7);
       },
       "ab"},
      {"a fill from outside the cells",
       [](Canvas& c) {
         c.floodFill({300, 100}, 1);
       },
       ""},
      {"a circle in column 1",
       [](Canvas& c) {
         c.drawCircle({3, 11}, 1, 4);
       },
       " bcd"},
      {"a palette change", [](Canvas& c) { c.setColours(2, 9); }, "abcd"},
      {"a box beside the cells",
       [](Canvas& c) {
         c.fillBox({32, 8}, {60, 15}, 7);
       },
       "abcd"},
  };
  for (const Case& c : cases) {
    const auto canvas = pageWith(2, 1, "abcd");
    c.draw(*canvas);
    EXPECT_EQ(rowText(*canvas, 2), c.left) << c.what;
  }
}

TEST(TextMirror, PlacingAnImageForgetsTheCellsItCovers) {
  const auto canvas = pageWith(1, 1, "abcdef");
  ComponentImage image(ComponentImage::wordsNeeded(16, 8));
  canvas->captureImage({100, 100}, {115, 107}, image);
  // The 16 by 8 image lands on x 8-23, y 0-7, which is columns 2 and 3 of row 1.
  canvas->placeImage(image, {8, 0});
  EXPECT_EQ(rowText(*canvas, 1), "a  def");
}

TEST(TextMirror, ClearingThePageForgetsEverything) {
  auto canvas = pageWith(10, 1, "texto");
  canvas->clearPage();
  EXPECT_EQ(rowText(*canvas, 10), "");
  canvas = pageWith(10, 1, "texto");
  canvas->setGraphicsMode();
  EXPECT_EQ(rowText(*canvas, 10), "");
}

TEST(TextMirror, ScrollingMovesTheTextUpWithThePixels) {
  auto canvas = pageWith(1, 1, "uno");
  locate(*canvas, 2, 1);
  writeCharacters(*canvas, "dos");
  locate(*canvas, 24, 1);
  writeCharacters(*canvas, "abajo");
  locate(*canvas, 25, 1);
  writeCharacters(*canvas, "fuera");
  canvas->scrollTextArea();
  // "uno" has left at the top, and row 2 is blank because the blank row 3 moved into it.
  EXPECT_EQ(rowText(*canvas, 1), "dos");
  EXPECT_EQ(rowText(*canvas, 2), "");
  EXPECT_EQ(rowText(*canvas, 23), "abajo");
  EXPECT_EQ(rowText(*canvas, 24), "");
  EXPECT_EQ(rowText(*canvas, 25), "fuera");  // below the print area, it stays
}

TEST(TextMirror, TheCursorMarkIsNoCharacter) {
  const auto canvas = pageWith(5, 1, "12");
  // The mark over a character, then taken away again.
  canvas->drawGlyph(5, 1, 219, 15, GlyphMode::ExclusiveOr);
  EXPECT_EQ(rowText(*canvas, 5), "12");
  canvas->drawGlyph(5, 1, 219, 15, GlyphMode::ExclusiveOr);
  EXPECT_EQ(rowText(*canvas, 5), "12");
  // The mark on a cell that holds nothing does not make it one.
  canvas->drawGlyph(5, 3, 220, 15, GlyphMode::ExclusiveOr);
  EXPECT_EQ(rowText(*canvas, 5), "12");
  // A cell drawn over stays forgotten whatever marks come and go.
  canvas->drawLine({0, 33}, {7, 33}, 4);
  canvas->drawGlyph(5, 1, 219, 15, GlyphMode::ExclusiveOr);
  canvas->drawGlyph(5, 1, 219, 15, GlyphMode::ExclusiveOr);
  // y 33 is in row 5 (y 32-39) and x 0-7 is column 1, so only the 1 is lost.
  EXPECT_EQ(rowText(*canvas, 5), " 2");
}

}  // namespace
}  // namespace sarvelina
