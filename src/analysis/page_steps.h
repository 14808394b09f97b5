// The two analysis screens draw from lists of steps kept as data, one step
// per line in the order they are drawn: later steps cover earlier ones (an
// opaque text cell cuts a grid line), so the order is part of the picture.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "present/canvas.h"

namespace sarvelina::analysis {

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
  int colour;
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

using Step = std::variant<ClearPage, SetColours, FloodFill, Box, Line, HorizontalGrid, VerticalGrid, Legend>;

void run(Canvas& canvas, std::span<const Step> steps);
void run(Canvas& canvas, std::span<const Legend> legends);

}  // namespace sarvelina::analysis
