// The schematic screens are lists of drawing steps kept as data, one step per
// line in the order they are drawn: later steps cover earlier ones (a label's
// opaque cells cut a wire or a circle), so the order is part of the picture.
// One interpreter runs all three lists.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "model/circuit_model.h"
#include "model/startup.h"
#include "present/canvas.h"

namespace sarvelina {

struct Application;

namespace drawing {

// Schematic strokes and wires are always white.
inline constexpr int kWireColour = 15;

struct ClearPage {};

struct SetColours {
  int foreground;
  std::optional<int> background;
};

// The menu banner under a title centred by padding on both sides.
struct Banner {
  int leadingSpaces;
  std::string_view title;
  int trailingSpaces;
};

// A component image at one of the program-wide placements.
struct PlaceImage {
  ComponentImage ComponentImages::*image;
  Point ImagePlacement::*placement;
};

// A component image at a position of the screen's own.
struct PlaceImageAt {
  ComponentImage ComponentImages::*image;
  Point topLeft;
};

struct Line {
  Point from;
  Point to;
};

struct Circle {
  Point centre;
  int radius;
};

// A label at (row, column) followed at once by the field's number item; the
// number ends the line.
struct Label {
  int row;
  int column;
  std::string_view text;
  float CircuitValues::*field;
};

using Step = std::variant<ClearPage, SetColours, Banner, PlaceImage, PlaceImageAt, Line, Circle, Label>;

// Runs the steps in order on the application's page, reading the images,
// placements and values in place.
void run(Application& app, std::span<const Step> steps);

}  // namespace drawing
}  // namespace sarvelina
