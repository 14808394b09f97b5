// The graphics page: 640 x 200 pixel values, a 16-entry palette, the current
// foreground colour and the text cursor, with the drawing operations the
// screens use. Drawing is immediate; there is no back buffer. Every drawing
// operation goes through one door (draw): the page's record (PageRecord) is
// consulted before the raster operation and brought up to date after it,
// with the text mirror and the version. So a page made all one value is
// deferred and flushed at the first drawing that needs it, a row the page
// shows already is not written again, and a display takes only the bands
// that changed since it last showed the page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "device/glyph_run_cache.h"
#include "device/page_geometry.h"
#include "device/page_record.h"
#include "device/raster.h"
#include "device/text_mirror.h"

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
  constexpr Coord(float v) : value(v) {}                    // NOLINT(google-explicit-constructor)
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
  void floodFill(Point seed, std::optional<int> paint = std::nullopt, std::optional<int> border = std::nullopt);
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
    if (record_.deferredAny()) record_.flushAll(pixels_);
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
  // The bands (bit b: text row b + 1, pixel rows 8b to 8b + 7) whose shown
  // colours may have changed since the page was at the version given:
  // every band after a change of palette.
  std::uint32_t changedBands(std::uint64_t shownVersion) const {
    (void)pixels();  // what is deferred is written, and dirty where it changed a band
    return paletteChanged_ > shownVersion ? PageRecord::kEveryBand : record_.dirtySince(shownVersion, version_);
  }

  // Everything drawing can change, kept aside and put back whole (a screen's
  // constant frame, drawn once and copied after).
  struct State;
  void saveTo(State& state) const;
  void restoreFrom(const State& state);

 private:
  using Change = PageRecord::Change;
  // The one way a drawing reaches the page: the record is consulted, the
  // raster operation draw(view, bands) writes the bands the record asks for
  // and returns the rectangle it touched, the record takes what changed,
  // text(mirror) tells the text mirror, and the version grows.
  // Inlined at every call, so that what each caller knows of its change
  // (its kind, its rectangle) is folded into the record's tests.
  template <typename Raster, typename Text>
  [[gnu::always_inline]] inline void draw(const Change& change, Raster&& raster, Text&& text);
  template <typename Raster>
  void draw(const Change& change, Raster&& raster) {
    draw(change, std::forward<Raster>(raster), [](TextMirror&) {});
  }
  // The whole page becomes one value.
  void fillPage(std::uint8_t value);
  void setPalette(const std::array<std::uint8_t, 16>& palette);

  // Written late where the record says a band's write is deferred. Left
  // unset at first: the page starts deferred.
  alignas(64) mutable std::array<std::uint8_t, kPageWidth * kPageHeight> pixels_;
  mutable PageRecord record_;
  std::vector<raster::FillSpan> fillSpans_;  // kept between fills, so a fill does not allocate
  std::array<std::uint8_t, 16> palette_{};
  int foreground_ = 15;
  TextCursor cursor_;
  TextMirror text_;
  GlyphRunCache runs_;
  std::uint64_t version_ = 0;
  std::uint64_t paletteChanged_ = 0;  // the version the palette last changed at
};

struct Canvas::State {
  // Left unset until a state is saved into it, so that a store made ahead
  // costs nothing until it is used.
  std::array<std::uint8_t, kPageWidth * kPageHeight> pixels;
  std::array<std::uint8_t, 16> palette{};
  int foreground = 15;
  TextCursor cursor;
  TextMirror::Written text;
  PageRecord::Kept record;
};

}  // namespace sarvelina
