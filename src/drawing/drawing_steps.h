// Every screen that draws, draws from lists of steps kept as data, one step
// per line in the order they are drawn: later steps cover earlier ones (a
// label's opaque cells cut a wire, a text cell cuts a grid line), so the
// order is part of the picture. One interpreter, drawSteps, runs them all.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "application/startup.h"
#include "circuit/circuit_model.h"
#include "device/canvas.h"

namespace sarvelina {

struct Application;

namespace drawing {

// Schematic strokes and wires are always white.
inline constexpr int kWireColour = 15;

struct ClearPage {};

struct SetColours {
  int foreground;
  std::optional<int> background = std::nullopt;
};

// Paint and border both the foreground colour, as every fill of the program.
struct FloodFill {
  Point seed;
};

struct Box {
  Point corner1;
  Point corner2;
  int colour;
};

struct Line {
  Point from;
  Point to;
  int colour = kWireColour;
};

struct Circle {
  Point centre;
  int radius;
  int colour = kWireColour;
};

// A Single counter from first, growing by step while it is at most limit.
struct GridCounter {
  float first;
  float step;
  float limit;
};

// Lines (from, y)-(to, y) for each y of the counter.
struct HorizontalGrid {
  GridCounter y;
  int from;
  int to;
  int colour;
};

// Lines (x, from)-(x, to) for each x of the counter.
struct VerticalGrid {
  GridCounter x;
  int from;
  int to;
  int colour;
};

// A text at (row, column), in colours set just before it when given. With a
// value the text does not end its line and the number item follows it (the
// number ends the line); without one the text ends its line. An empty text
// with a value is the number alone.
struct Legend {
  int row;
  int column;
  std::optional<SetColours> colours = std::nullopt;
  std::string_view text;
  std::optional<float> value = std::nullopt;
};

// A label at (row, column) followed at once by the circuit value's number
// item, read when the step runs; the number ends the line.
struct Label {
  int row;
  int column;
  std::string_view text;
  float CircuitValues::*field;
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

// The menu banner under a title centred by padding on both sides.
struct Banner {
  int leadingSpaces;
  std::string_view title;
  int trailingSpaces;
};

using Step = std::variant<ClearPage, SetColours, FloodFill, Box, Line, Circle, HorizontalGrid, VerticalGrid, Legend,
                          Label, PlaceImage, PlaceImageAt, Banner>;

}  // namespace drawing

// Draws the steps in order on the application's page, reading the images,
// placements and circuit values as they stand.
void drawSteps(Application& app, std::span<const drawing::Step> steps);

}  // namespace sarvelina
