// A figure laid out on a page: lines, circles, texts and images in the
// page's own units (pixels for a PNG or an SVG, points for a PDF), in the
// order they are drawn. Every renderer draws a scene the same way, so a
// coordinate worked out here is where the picture shows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plot/figure.h"

namespace sarvelina::plot {

struct Vec {
  double x = 0, y = 0;  // y grows downwards, as on a page
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(Vec p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
};

struct Path {
  std::vector<Vec> points;
  std::optional<Colour> stroke;
  std::optional<Colour> fill;
  double width = 1;
  LineStyle style = LineStyle::Solid;
  bool closed = false;
};

struct Circle {
  Vec centre;
  double radius = 1;
  std::optional<Colour> stroke;
  std::optional<Colour> fill;
  double width = 1;
};

enum class Anchor { Start, Middle, End };

struct Text {
  Vec at;            // the baseline's start, middle or end
  std::string text;  // UTF-8
  double size = 12;
  Colour colour;
  Anchor anchor = Anchor::Start;
  bool bold = false;
  bool upright = false;  // turned a quarter left, read from below
  bool monospace = false;
};

// An indexed picture (the program's page) stretched onto a rectangle, each
// pixel kept a sharp block.
struct Image {
  Rect place;
  int width = 0, height = 0;
  std::vector<std::uint8_t> indices;        // width x height, row by row
  std::array<std::uint32_t, 16> palette{};  // 0xRRGGBB
};

using Item = std::variant<Path, Circle, Text, Image>;

// Where a panel's data went: its plot area and its axes' ranges, for a
// reader of the picture that wants to find a value on it.
struct PlotFrame {
  Rect area;
  Axis x, y;
};

struct Scene {
  double width = 0, height = 0;
  std::vector<Item> items;
  std::vector<PlotFrame> frames;
};

// A rectangle's outline, filled or stroked or both.
Path rectanglePath(Rect r, std::optional<Colour> fill, std::optional<Colour> stroke, double width);

// The width of a text in the renderers' sans-serif face, estimated from its
// characters (the layout never asks a font).
double textWidth(const std::string& text, double size, bool monospace = false);

}  // namespace sarvelina::plot
