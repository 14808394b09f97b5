// The graphics page: 640 x 200 pixel values, a 16-entry palette, the current
// foreground colour and the text cursor, with the drawing operations the
// screens use. Drawing is immediate; there is no back buffer. Some writes are
// owed rather than made at once, and made before anything reads the page or
// draws on what they cover: a page all one colour (just cleared, or filled
// whole), owed band by band, so that a clear and a fill of the whole page
// after it write the page once and a band written whole by a row of text is
// not cleared first; and the last box, so that a box drawn over it writes
// only the part of it left showing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "present/glyph_run_cache.h"
#include "present/page_bands.h"
#include "present/page_geometry.h"
#include "present/text_mirror.h"

namespace sarvelina {

// The steps of the page that can refuse a call; each names itself in the
// address of a fatal stop.
namespace canvas_site {
inline constexpr std::uint16_t kSetColours = 0x0101;
inline constexpr std::uint16_t kDrawLine = 0x0102;
inline constexpr std::uint16_t kFillBox = 0x0103;
inline constexpr std::uint16_t kDrawCircle = 0x0104;
inline constexpr std::uint16_t kFloodFill = 0x0105;
inline constexpr std::uint16_t kCaptureImage = 0x0106;
inline constexpr std::uint16_t kPlaceImage = 0x0107;
inline constexpr std::uint16_t kDrawGlyph = 0x0108;
}  // namespace canvas_site


// A drawing coordinate: integers as they are, Single values rounded to the
// nearest integer with ties to even when they reach a drawing operation.
struct Coord {
  float value;
  constexpr Coord(int v) : value(static_cast<float>(v)) {}  // NOLINT(google-explicit-constructor)
  constexpr Coord(float v) : value(v) {}                      // NOLINT(google-explicit-constructor)
  // The rounded whole pixel, clamped to the 16-bit range.
  int pixel() const {
    // Most coordinates are whole numbers on the page already.
    if (value >= -32768 && value <= 32767) {
      const int whole = static_cast<int>(value);
      if (static_cast<float>(whole) == value) return whole;
    }
    return roundedPixel();
  }

 private:
  int roundedPixel() const;
};

struct Point {
  Coord x;
  Coord y;
};

// The one text cursor of the program. Column 81 is the line-full state.
struct TextCursor {
  int row = 1;
  int column = 1;
};

// A block of page pixels captured by captureImage and put back by placeImage.
// Its store has a fixed capacity in 16-bit words, counted in the page's
// bit-plane layout (two header words, then four planes per row).
class ComponentImage {
 public:
  explicit ComponentImage(int capacityWords) : capacityWords_(capacityWords) {}
  int capacityWords() const { return capacityWords_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel value at (x, y) inside the image, row 0 at the top.
  std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // Words a capture of this size needs: 2 + 2 * height * ceil(width / 8).
  static int wordsNeeded(int width, int height);

 private:
  friend class Canvas;
  int capacityWords_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

class Canvas {
 public:
  Canvas();

  // Puts the page into its mode and resets it: every pixel 0, palette the
  // identity, foreground 15, cursor at row 1, column 1.
  void setGraphicsMode();
  // Sets every pixel to 0 and homes the cursor; palette and foreground stay.
  void clearPage();
  // Foreground := colour; a given background becomes palette entry 0.
  // Colours outside 0-15 are refused ("Illegal function call"), here and in
  // every drawing operation, so a pixel never holds more than four bits.
  void setColours(int foreground, std::optional<int> background = std::nullopt);
  void drawLine(Point from, Point to, int colour);
  void fillBox(Point corner1, Point corner2, int colour);
  void drawCircle(Point centre, Coord radius, int colour);
  // Omitted paint is the foreground; omitted border is the paint colour.
  // Every pixel 4-connected to the seed without crossing a border pixel
  // becomes the paint; a seed off the page or on the border does nothing.
  void floodFill(Point seed, std::optional<int> paint = std::nullopt,
                 std::optional<int> border = std::nullopt);
  void captureImage(Point corner1, Point corner2, ComponentImage& store);
  void placeImage(const ComponentImage& image, Point topLeft);
  // Row 1-25, column 1-80. Opaque: ink takes the colour, the rest of the
  // cell becomes 0. ExclusiveOr: ink pixels are XORed with the colour, the
  // rest is left alone, so a second call restores the cell.
  void drawGlyph(int row, int column, std::uint8_t code, int colour, GlyphMode mode);
  // The glyphs of codes in the cells from (row, column) rightwards, as that
  // many drawGlyph calls; the cells must lie on the row. Every glyph reaches
  // the page through here.
  void drawGlyphs(int row, int column, std::string_view codes, int colour, GlyphMode mode);
  // Moves text rows 2 to 24 up one row and clears row 24.
  void scrollTextArea();

  std::uint8_t pixel(int x, int y) const { return pixels()[static_cast<std::size_t>(y * kPageWidth + x)]; }
  const std::array<std::uint8_t, kPageWidth * kPageHeight>& pixels() const {
    if (bands_.owesAny() || owedBox_) settle();
    return pixels_;
  }
  // palette()[v] is the colour number that pixel value v shows.
  const std::array<std::uint8_t, 16>& palette() const { return palette_; }
  int foreground() const { return foreground_; }
  TextCursor& cursor() { return cursor_; }
  const TextCursor& cursor() const { return cursor_; }
  // The character last written in each text cell, as far as the pixels
  // still show it.
  TextRows textRows() const { return text_.rows(pixels()); }
  // Grows with every change to the page or the palette, so a display can
  // tell whether there is anything new to show.
  std::uint64_t version() const { return version_; }

  // Everything drawing can change, kept aside and put back whole (a screen's
  // constant frame, drawn once and copied after).
  struct State;
  void saveTo(State& state) const;
  void restoreFrom(const State& state);

  // A run of a flood fill waiting for the rows beside it to be searched.
  struct FillSpan {
    std::int16_t y;
    std::int16_t left;
    std::int16_t right;
    std::int8_t direction;
  };

 private:
  void set(int x, int y, int colour) {
    pixels_[static_cast<std::size_t>(y * kPageWidth + x)] = static_cast<std::uint8_t>(colour);
  }
  void fillRun(int y, int x1, int x2, int colour);
  void rasterLine(int x1, int y1, int x2, int y2, int colour);
  // A long row of opaque glyphs from the first column.
  void drawLeadingRow(int row, std::string_view codes, std::uint8_t colour);
  // Writes a long row of opaque glyphs from the run cache (drawn and kept
  // when it is not kept), except when the kept row's number is shown: the
  // page shows that row there already. Returns the kept row.
  const GlyphRunCache::Row& writeLongRow(std::uint8_t* topLeft, std::string_view codes, std::uint8_t colour,
                                         std::uint64_t shown);
  // The whole page becomes one value; the write is owed until it is needed.
  void becomeUniform(std::uint8_t value);
  // Pays the owed writes, if any, before the page is read.
  void settle() const;
  void writeOwedBox() const;
  // Before drawing in the rectangle (on the page): pays what is owed there
  // (the last box first), marks it written, and ends the page's being one
  // colour.
  void beginDrawing(int left, int top, int right, int bottom);

  // A box, its corners on the page.
  struct BoxArea {
    int left;
    int top;
    int right;
    int bottom;
    std::uint8_t colour;
  };
  // Written late where bands_ says a band owes its write, and where a box
  // is owed (drawn over the page, whose bands under it owe nothing). Left
  // unset at first: the page starts with its write owed.
  alignas(64) mutable std::array<std::uint8_t, kPageWidth * kPageHeight> pixels_;
  mutable PageBands bands_;
  mutable std::optional<BoxArea> owedBox_;
  std::vector<FillSpan> fillSpans_;  // kept between fills, so a fill does not allocate
  std::array<std::uint8_t, 16> palette_{};
  int foreground_ = 15;
  TextCursor cursor_;
  TextMirror text_;
  GlyphRunCache runs_;
  std::uint64_t version_ = 0;
};

struct Canvas::State {
  // Left unset until a state is saved into it, so that a store made ahead
  // costs nothing until it is used.
  std::array<std::uint8_t, kPageWidth * kPageHeight> pixels;
  std::array<std::uint8_t, 16> palette{};
  int foreground = 15;
  TextCursor cursor;
  TextMirror::Written text;
};

}  // namespace sarvelina
