// STUB: to be replaced by the real drawing operations.
#include "present/canvas.h"

namespace sarvelina {

int Coord::pixel() const { return static_cast<int>(value); }
int ComponentImage::wordsNeeded(int width, int height) { return 2 + 2 * height * ((width + 7) / 8); }
Canvas::Canvas() { setGraphicsMode(); }
void Canvas::setGraphicsMode() {
  pixels_.fill(0);
  for (int i = 0; i < 16; ++i) palette_[i] = static_cast<std::uint8_t>(i);
  foreground_ = 15;
  cursor_ = {};
  ++version_;
}
void Canvas::clearPage() { pixels_.fill(0); cursor_ = {}; ++version_; }
void Canvas::setColours(int foreground, std::optional<int> background) {
  foreground_ = foreground;
  if (background) palette_[0] = static_cast<std::uint8_t>(*background);
  ++version_;
}
void Canvas::drawLine(Point, Point, int) {}
void Canvas::fillBox(Point, Point, int) {}
void Canvas::drawCircle(Point, Coord, int) {}
void Canvas::floodFill(Point, std::optional<int>, std::optional<int>) {}
void Canvas::captureImage(Point, Point, ComponentImage&) {}
void Canvas::placeImage(const ComponentImage&, Point) {}
void Canvas::drawGlyph(int, int, std::uint8_t, int, GlyphMode) {}
void Canvas::scrollTextArea() {}
void Canvas::set(int x, int y, int colour) { pixels_[static_cast<std::size_t>(y * kPageWidth + x)] = static_cast<std::uint8_t>(colour); }

}  // namespace sarvelina
