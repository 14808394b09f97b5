/*
 * Turns the page's drawing calls into rounded, clipped raster operations. A drawing call checks
 * its arguments, then hands draw a description of the change and a lambda that writes pixels; draw
 * asks the record which bands need writing, runs the lambda for those, and brings text mirror,
 * record and version up to date together. Box and whole-page fills pass a lambda that writes
 * nothing, because the record holds them back until the page is read or drawn on. Since refusals
 * are thrown before draw, a refused call leaves the page and its version as they were.
 */
#include "device/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "errors/runtime_error.h"

namespace sarvelina {

namespace {

constexpr int kLastX = kPageWidth - 1;
constexpr int kLastY = kPageHeight - 1;
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

constexpr const char* kIllegalCall = "Illegal function call";

bool onPage(int x, int y) { return x >= 0 && x <= kLastX && y >= 0 && y <= kLastY; }

// Index into the row-major page: (3, 2) gives 2 * 640 + 3 = 1283. Nothing is checked here, so the
// caller must have a pixel on the page.
std::size_t at(int x, int y) { return static_cast<std::size_t>(y * kPageWidth + x); }

[[noreturn, gnu::cold, gnu::noinline]] void refuse(std::uint16_t site) { throw RuntimeError(kIllegalCall, site); }

// Every drawing checks its colour: the check inline, the refusal apart.
void requireColour(int colour, std::uint16_t site) {
  if (colour < 0 || colour > 15) [[unlikely]]
    refuse(site);
}

std::uint8_t value(int colour) { return static_cast<std::uint8_t>(colour); }

constexpr std::array<std::uint8_t, 16> kIdentityPalette = [] {
  std::array<std::uint8_t, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i);
  return palette;
}();

}  // namespace

// Reached from pixel() for fractions, values outside 16 bits and NaN. The tie rule works on the
// floor: 264.5 has the even floor 264 and stays, 265.5 has 265 and goes up to 266, and -1.5 has -2
// and stays.
int Coord::roundedPixel() const {
  // A value that is not a number has no place on the page; send it far off.
  if (std::isnan(value)) return kMinCoordinate;
  const double v = value;
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  // Clamped while still a double, because converting a double beyond the range of int is
  // undefined. An infinity gets here unchanged: its fraction is NaN, so the rounding test is
  // false.
  if (whole < kMinCoordinate) return kMinCoordinate;
  if (whole > kMaxCoordinate) return kMaxCoordinate;
  return static_cast<int>(whole);
}

// A row takes whole bytes in each of four planes, so two words per started group of 8 pixels. For
// 46 x 21: (46 + 7) / 8 = 6, and 2 + 2 * 21 * 6 = 254.
int ComponentImage::wordsNeeded(int width, int height) { return 2 + 2 * height * ((width + 7) / 8); }

Canvas::Canvas() {
  // Room for the pending runs of any fill the screens make, so that none
  // allocates; a fill of a page far more broken up still grows it.
  fillSpans_.reserve(4096);
  // pixels_ has no initial values; the reset describes the page to the record as one value, 0.
  setGraphicsMode();
}

// The order matters: before() may write deferred pixels, so it must run ahead of the raster
// operation, and after() needs the rectangle that operation touched. When no band is asked for,
// the raster is skipped, but mirror, record and version still move on.
template <typename Raster, typename Text>
void Canvas::draw(const Change& change, Raster&& raster, Text&& text) {
  const PageRecord::Bands bands = record_.before(pixels_, change);
  const PageRect touched = bands != 0 ? raster(PageView{pixels_.data()}, bands) : PageRect{};
  text(text_);
  record_.after(change, bands, touched);
  ++version_;
}

void Canvas::fillPage(std::uint8_t value) {
  draw({.kind = Change::Kind::OneValue, .value = value}, [](PageView, PageRecord::Bands) { return PageRect{}; });
}

// Must be called after version_ has grown. If a display has shown version 7 and a change makes it
// 8, the stamp 8 > 7 makes changedBands report every band. An equal palette returns early and so
// leaves that stamp alone.
void Canvas::setPalette(const std::array<std::uint8_t, 16>& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  paletteChanged_ = version_;  // the caller's change has counted the version on
}

void Canvas::setGraphicsMode() {
  // Drawn before setPalette, so that the palette is stamped with the version this reset produces.
  draw(
      {.kind = Change::Kind::OneValue, .value = 0}, [](PageView, PageRecord::Bands) { return PageRect{}; },
      [](TextMirror& text) { text.forgetAll(); });
  setPalette(kIdentityPalette);
  foreground_ = 15;
  cursor_ = {};
}

void Canvas::clearPage() {
  draw(
      {.kind = Change::Kind::OneValue, .value = 0}, [](PageView, PageRecord::Bands) { return PageRect{}; },
      [](TextMirror& text) { text.forgetAll(); });
  cursor_ = {};
}

void Canvas::setColours(int foreground, std::optional<int> background) {
  // Both colours are checked before either is stored, so a bad background leaves the foreground
  // unchanged too.
  requireColour(foreground, canvas_site::kSetColours);
  if (background) requireColour(*background, canvas_site::kSetColours);
  foreground_ = foreground;
  ++version_;
  if (background) {
    std::array<std::uint8_t, 16> palette = palette_;
    palette[0] = value(*background);
    setPalette(palette);
  }
}

void Canvas::drawLine(Point from, Point to, int colour) {
  requireColour(colour, canvas_site::kDrawLine);
  // Receives the ends after cutting, so bounds(line) describes the part to be drawn. A line that
  // misses the page returns without a new version.
  raster::Segment line{};
  if (!raster::cutToPage(from.x.pixel(), from.y.pixel(), to.x.pixel(), to.y.pixel(), line)) return;
  draw({.kind = Change::Kind::Area, .area = raster::bounds(line)},
       [&](PageView page, PageRecord::Bands) { return raster::line(page, line, value(colour)); });
}

void Canvas::fillBox(Point corner1, Point corner2, int colour) {
  requireColour(colour, canvas_site::kFillBox);
  const int xa = corner1.x.pixel();
  const int xb = corner2.x.pixel();
  const int ya = corner1.y.pixel();
  const int yb = corner2.y.pixel();
  // Corners may come in either order. A box wholly off the page turns inside out: x from 641 to
  // 700 becomes left 641, right 639, and is dropped as empty.
  const PageRect box{std::max(std::min(xa, xb), 0), std::max(std::min(ya, yb), 0), std::min(std::max(xa, xb), kLastX),
                     std::min(std::max(ya, yb), kLastY)};
  if (box.empty()) return;
  if (box == PageRect{0, 0, kLastX, kLastY}) {
    fillPage(value(colour));
    return;
  }
  // Deferred: the record writes it when the page is read or drawn on, and
  // the part a box over it covers not at all.
  draw({.kind = Change::Kind::Box, .area = box, .value = value(colour)},
       [](PageView, PageRecord::Bands) { return PageRect{}; });
}

void Canvas::drawCircle(Point centre, Coord radius, int colour) {
  requireColour(colour, canvas_site::kDrawCircle);
  const int r = radius.pixel();
  // Tested after rounding: a radius of -0.4 becomes 0 and is accepted, -0.6 becomes -1 and is
  // refused.
  if (r < 0) throw RuntimeError(kIllegalCall, canvas_site::kDrawCircle);
  const int cx = centre.x.pixel();
  const int cy = centre.y.pixel();
  draw({.kind = Change::Kind::Area, .area = raster::circleBounds(cx, cy, r)},
       [&](PageView page, PageRecord::Bands) { return raster::circle(page, cx, cy, r, value(colour)); });
}

void Canvas::floodFill(Point seed, std::optional<int> paint, std::optional<int> border) {
  const int p = paint.value_or(foreground_);
  // With only a paint given, the border follows it and not the foreground: paint 9 alone stops at
  // 9.
  const int b = border.value_or(p);
  requireColour(p, canvas_site::kFloodFill);
  requireColour(b, canvas_site::kFloodFill);
  const int x = seed.x.pixel();
  const int y = seed.y.pixel();
  if (!onPage(x, y)) return;
  if (const std::optional<std::uint8_t> uniform = record_.oneValue()) {
    // Every pixel is connected to the seed and none is the border, unless
    // all are: the fill paints the whole page or nothing.
    if (*uniform != b) fillPage(value(p));
    return;
  }
  // How far a fill spreads is not known beforehand, so the change is announced as possible
  // anywhere.
  draw({.kind = Change::Kind::Anywhere},
       [&](PageView page, PageRecord::Bands) { return raster::fill(page, x, y, value(p), value(b), fillSpans_); });
}

void Canvas::captureImage(Point corner1, Point corner2, ComponentImage& store) {
  const int xa = corner1.x.pixel();
  const int xb = corner2.x.pixel();
  const int ya = corner1.y.pixel();
  const int yb = corner2.y.pixel();
  // These checks and the capacity check come before the store is touched, so a refused capture
  // keeps the image it had.
  if (!onPage(xa, ya) || !onPage(xb, yb)) throw RuntimeError(kIllegalCall, canvas_site::kCaptureImage);
  const int left = std::min(xa, xb);
  const int top = std::min(ya, yb);
  const int width = std::abs(xb - xa) + 1;
  const int height = std::abs(yb - ya) + 1;
  if (ComponentImage::wordsNeeded(width, height) > store.capacityWords())
    throw RuntimeError(kIllegalCall, canvas_site::kCaptureImage);
  // Going through pixels() writes deferred boxes first; reading pixels_ directly could capture
  // stale values.
  const auto& page = pixels();
  store.width_ = width;
  store.height_ = height;
  store.pixels_.resize(static_cast<std::size_t>(width * height));
  for (int row = 0; row < height; ++row) {
    const auto source = page.begin() + static_cast<std::ptrdiff_t>(at(left, top + row));
    std::copy(source, source + width, store.pixels_.begin() + static_cast<std::ptrdiff_t>(row * width));
  }
}

void Canvas::placeImage(const ComponentImage& image, Point topLeft) {
  const int left = topLeft.x.pixel();
  const int top = topLeft.y.pixel();
  // An image is placed whole or not at all, so a position that would cut it
  // at any edge is refused.
  if (left < 0 || top < 0 || left + image.width() > kPageWidth || top + image.height() > kPageHeight)
    throw RuntimeError(kIllegalCall, canvas_site::kPlaceImage);
  // A store nothing was captured into has size 0 and places nothing, without a new version.
  if (image.width() == 0 || image.height() == 0) return;
  draw({.kind = Change::Kind::Area, .area = {left, top, left + image.width() - 1, top + image.height() - 1}},
       [&](PageView page, PageRecord::Bands) {
         return raster::copyBlock(page, left, top, image.pixels_.data(), static_cast<std::size_t>(image.width()),
                                  image.width(), image.height());
       });
}

void Canvas::drawGlyph(int row, int column, std::uint8_t code, int colour, GlyphMode mode) {
  const char text = static_cast<char>(code);
  drawGlyphs(row, column, std::string_view(&text, 1), colour, mode);
}

void Canvas::drawGlyphs(int row, int column, std::string_view codes, int colour, GlyphMode mode) {
  // The column is tested before the subtraction, so the converted count is at least 1. From column
  // 70 at most 81 - 70 = 11 codes fit.
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns ||
      codes.size() > static_cast<std::size_t>(kTextColumns + 1 - column))
    throw RuntimeError(kIllegalCall, canvas_site::kDrawGlyph);
  requireColour(colour, canvas_site::kDrawGlyph);
  if (codes.empty()) return;
  const int top = kCellSize * (row - 1);
  const int left = kCellSize * (column - 1);
  const auto text = [&](TextMirror& mirror) { mirror.drew(row, column, codes, colour, mode); };
  if (mode == GlyphMode::Opaque && codes.size() >= GlyphRunCache::kShortest) {
    // A long opaque row is copied from the run cache; from the first column
    // its band holds its content id, and it is not written again while the
    // band shows it.
    const GlyphRunCache::Row& kept = runs_.rowFor(codes, value(colour));
    const auto copy = [&](PageView page, PageRecord::Bands) {
      return raster::copyBlock(page, left, top, kept.pixels.data(), PageView::kStride, kept.width(), kCellSize);
    };
    if (column == 1)
      draw({.kind = Change::Kind::Row, .band = row - 1, .width = kept.width(), .content = kept.id, .spans = kept.spans},
           copy, text);
    else
      draw({.kind = Change::Kind::Area, .area = {left, top, left + kept.width() - 1, top + kCellSize - 1}}, copy, text);
    return;
  }
  draw(
      {.kind = Change::Kind::Area,
       .area = {left, top, left + kCellSize * static_cast<int>(codes.size()) - 1, top + kCellSize - 1}},
      [&](PageView page, PageRecord::Bands) { return raster::glyphRow(page, left, top, codes, value(colour), mode); },
      text);
}

void Canvas::scrollTextArea() {
  draw(
      {.kind = Change::Kind::Anywhere}, [](PageView page, PageRecord::Bands) { return raster::scrollTextArea(page); },
      [](TextMirror& text) { text.scrolled(); });
}

void Canvas::saveTo(State& state) const {
  // pixels() flushes before the record is kept, so the kept record goes with pixels that are
  // really written.
  state.pixels = pixels();
  record_.keep(state.record);
  state.palette = palette_;
  state.foreground = foreground_;
  state.cursor = cursor_;
  text_.keepWritten(state.text);
}

void Canvas::restoreFrom(const State& state) {
  draw(
      {.kind = Change::Kind::Frame, .frame = &state.record},
      [&](PageView page, PageRecord::Bands bands) {
        // Runs of neighbouring bands in one copy each.
        PageRect touched{0, kPageHeight, kLastX, -1};
        for (int band = 0; band < kTextRows;) {
          if (((bands >> band) & 1u) == 0) {
            ++band;
            continue;
          }
          int end = band + 1;
          while (end < kTextRows && ((bands >> end) & 1u) != 0) ++end;
          const std::size_t from = at(0, kCellSize * band);
          const PageRect copied = raster::copyBlock(page, 0, kCellSize * band, state.pixels.data() + from,
                                                    PageView::kStride, kPageWidth, kCellSize * (end - band));
          touched.top = std::min(touched.top, copied.top);
          touched.bottom = copied.bottom;
          band = end;
        }
        return touched;
      },
      [&](TextMirror& text) { text.restoreWritten(state.text); });
  // Comes after draw, which has raised the version the palette stamp takes.
  setPalette(state.palette);
  foreground_ = state.foreground;
  cursor_ = state.cursor;
}

}  // namespace sarvelina
