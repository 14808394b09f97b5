// A plot as its author thinks of it: panels with two axes in the data's
// units, shaded bands, lines, marks and notes, a legend, titles. Nothing
// here knows the size of the page it will be drawn on.
#pragma once

#include <string>
#include <vector>

namespace sarvelina::plot {

struct Colour {
  double r = 0, g = 0, b = 0;  // 0 to 1
};

struct DataPoint {
  double x = 0, y = 0;
};

enum class LineStyle { Solid, Dashed, Dotted };
enum class MarkShape { Disc, Ring, None };  // None: the label alone, beside the point

struct Series {
  std::vector<DataPoint> points;  // a polyline; NaN starts a new piece
  Colour colour;
  LineStyle style = LineStyle::Solid;
  double width = 1;  // in units of the figure's base line width
};

// A point of interest, with its label beside it.
struct Mark {
  DataPoint at;
  MarkShape shape = MarkShape::Disc;
  Colour colour;
  std::string label;
};

// A stretch of one axis shaded across the whole panel, named inside.
struct Band {
  bool alongX = true;  // a range of x (a column) or of y (a row)
  double from = 0, to = 0;
  Colour colour;
  std::string label;
};

enum class LegendKind { Line, Disc, Ring, Swatch };

struct LegendEntry {
  std::string text;
  LegendKind kind = LegendKind::Line;
  Colour colour;
  LineStyle style = LineStyle::Solid;
};

struct Axis {
  std::string title;  // with its unit: "VCE (V)"
  double min = 0, max = 1;
  bool logarithmic = false;
};

// A line of a table kept beside a panel: its cells, left to right.
using TableRow = std::vector<std::string>;

// Where the legend stands: in a corner of the plot area, or in one line
// above it, right of the panel's title.
enum class Corner { TopRight, TopLeft, BottomRight, BottomLeft, Above };

struct Panel {
  std::string title;
  double weight = 1;  // share of its row's width
  Corner legendCorner = Corner::TopRight;
  Axis x, y;
  std::vector<Band> bands;
  std::vector<Series> series;
  std::vector<Mark> marks;
  std::vector<LegendEntry> legend;
  std::vector<TableRow> table;  // the first row is the heading; drawn right of the plot area
};

// Panels side by side in rows, the rows one above the other.
struct Row {
  double weight = 1;  // share of the figure's height
  std::vector<Panel> panels;
};

struct Figure {
  std::string title;
  std::string subtitle;
  std::vector<Row> rows;
};

}  // namespace sarvelina::plot
