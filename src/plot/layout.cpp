/*
 * Lays a figure out on a page and turns it into a flat list of drawing items. The page is parted
 * into one cell per panel, each cell gives up room for titles, tick texts and table, and what
 * remains is the plot area that the panel's map aims at. Items are appended back to front, so the
 * order of the draw calls decides what covers what. layoutFigure and drawFigure go through the
 * same cell and area calculations, so positions from the one agree with the picture from the
 * other.
 */
#include "plot/layout.h"

#include <algorithm>
#include <cmath>

namespace sarvelina::plot {

namespace {

// Text and line sizes at one unit; every one scales with the picture.
struct Sizes {
  // The factors are sizes on a page of 1600 by 1000, where pictureUnit gives 1; at unit 0.5 a tick
  // text is 10 high instead of 20.
  explicit Sizes(double u)
      : unit(u),
        title(34 * u),
        subtitle(22 * u),
        panelTitle(24 * u),
        axisTitle(23 * u),
        tick(20 * u),
        legend(19 * u),
        label(18 * u),
        table(17 * u),
        line(3 * u),
        margin(26 * u),
        mark(7 * u) {}
  // The constructor's initialisers run in this order, so keep the two lists alike when adding a
  // size.
  double unit, title, subtitle, panelTitle, axisTitle, tick, legend, label, table, line, margin, mark;
};

constexpr Colour kInk{0.10, 0.10, 0.12};
constexpr Colour kGrid{0.86, 0.87, 0.89};
constexpr Colour kFrame{0.35, 0.35, 0.38};
constexpr Colour kWhite{1, 1, 1};
constexpr Colour kLegendEdge{0.75, 0.75, 0.78};

Path box(Rect r, std::optional<Colour> fill, std::optional<Colour> stroke, double width) {
  return rectanglePath(r, fill, stroke, width);
}

Path segment(Vec a, Vec b, Colour colour, double width, LineStyle style = LineStyle::Solid) {
  Path p;
  p.points = {a, b};
  p.stroke = colour;
  p.width = width;
  p.style = style;
  return p;
}

Text text(Vec at, std::string words, double size, Anchor anchor, Colour colour = kInk) {
  Text t;
  t.at = at;
  t.text = std::move(words);
  t.size = size;
  t.anchor = anchor;
  t.colour = colour;
  return t;
}

std::vector<double> tableColumnWidths(const std::vector<TableRow>& table, const Sizes& s) {
  std::vector<double> widths;
  for (const TableRow& row : table) {
    // Rows may differ in length; the widths grow to the longest row, and a missing cell adds
    // nothing to its column.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], textWidth(row[i], s.table));
  }
  return widths;
}

double tableWidth(const std::vector<TableRow>& table, const Sizes& s) {
  if (table.empty()) return 0;
  const std::vector<double> widths = tableColumnWidths(table, s);
  // Holds 0.6 of a margin on either side and a gap of 1.3 text sizes after each column. drawTable
  // starts and steps by the same amounts, so a change here must be made there too.
  double total = 2 * s.margin * 0.6;
  for (const double w : widths) total += w + s.table * 1.3;
  return total;
}

double widestTick(const Axis& axis, double size) {
  double widest = 0;
  for (const double t : axisTicks(axis)) widest = std::max(widest, textWidth(tickText(axis, t), size));
  return widest;
}

Rect plotArea(const Panel& panel, Rect cell, const Sizes& s) {
  const std::vector<double> xTicks = axisTicks(panel.x);
  // The last x text is centred on its tick, so half of it can stick out beyond the plot area; that
  // half is kept free on the right.
  const double lastTick = xTicks.empty() ? 0 : textWidth(tickText(panel.x, xTicks.back()), s.tick) / 2;
  // Tick texts are measured at the default tick count, because the final count depends on the area
  // that is only now being worked out.
  const double left = cell.x + s.axisTitle * 1.5 + widestTick(panel.y, s.tick) + s.tick * 0.6;
  const double top = cell.y + (panel.title.empty() ? s.tick * 0.8 : s.panelTitle * 1.7);
  const double right = cell.right() - std::max(lastTick, s.unit * 6) - tableWidth(panel.table, s);
  const double bottom = cell.bottom() - s.tick * 1.6 - s.axisTitle * 1.6;
  // A cell too small for its texts still yields an area at least 1 wide and high, so the maps
  // never get a stretch of no length.
  return {left, top, std::max(right - left, 1.0), std::max(bottom - top, 1.0)};
}

// The rectangles the panels are drawn in: the page below the titles,
// parted into the rows and each row into its panels.
std::vector<Rect> panelCells(const Figure& figure, Rect page, const Sizes& s) {
  // The heights taken for title and subtitle must cover what drawFigure advances by when it writes
  // them.
  double top = page.y + s.margin * 0.6;
  if (!figure.title.empty()) top += s.title * 1.35;
  if (!figure.subtitle.empty()) top += s.subtitle * 1.5;
  const Rect body{page.x + s.margin, top, page.width - 2 * s.margin, page.bottom() - s.margin * 0.6 - top};
  const double gap = s.margin;
  // n items have n - 1 gaps; raising the count to 1 first keeps the unsigned subtraction from
  // wrapping when a row has no panels.
  const auto gaps = [&](std::size_t count) { return gap * static_cast<double>(std::max<std::size_t>(count, 1) - 1); };
  double rowWeights = 0;
  for (const Row& r : figure.rows) rowWeights += r.weight;
  std::vector<Rect> cells;
  double y = body.y;
  for (const Row& row : figure.rows) {
    // Gaps come off before the weights share out the rest: at unit 1, a body 626 high with rows of
    // weight 2 and 1 loses one gap of 26 and gives 400 and 200. The weights must not add up to 0.
    const double height = (body.height - gaps(figure.rows.size())) * row.weight / rowWeights;
    double weights = 0;
    for (const Panel& p : row.panels) weights += p.weight;
    double x = body.x;
    for (const Panel& panel : row.panels) {
      const double width = (body.width - gaps(row.panels.size())) * panel.weight / weights;
      // Cells are stored row by row, left to right; layoutFigure and drawFigure pick them up with
      // a running index in that same order.
      cells.push_back({x, y, width, height});
      x += width + gap;
    }
    y += height + gap;
  }
  return cells;
}

// As many ticks as leave each label room: a linear axis gets at most eight
// intervals, fewer on a short one.
int tickRoom(double length, double label) { return std::clamp(static_cast<int>(length / label), 2, 8); }
int xTickCount(const Panel& panel, Rect area, const Sizes& s) {
  // The 1.8 leaves space between neighbouring texts, and the floor of three text sizes keeps very
  // short ones such as "0" from crowding.
  return tickRoom(area.width, std::max(widestTick(panel.x, s.tick) * 1.8, s.tick * 3));
}
// Texts on the y axis are stacked, so their height counts here and not their width: at unit 1, an
// area 200 high has room for 4 intervals of 44.
int yTickCount(Rect area, const Sizes& s) { return tickRoom(area.height, s.tick * 2.2); }

PanelMap mapOf(const Panel& panel, Rect area) {
  // Page y grows downwards, so the y axis runs from the bottom edge to the top one.
  return {area, AxisMap(panel.x, area.x, area.right()), AxisMap(panel.y, area.bottom(), area.y)};
}

void drawBands(const Panel& panel, const PanelMap& map, const Sizes& s, Scene& scene) {
  const Rect a = map.area;
  for (const Band& band : panel.bands) {
    double from = band.alongX ? map.x(band.from) : map.y(band.from);
    double to = band.alongX ? map.x(band.to) : map.y(band.to);
    // The y map reverses order, so a row's lower value lands further down the page; the clamping
    // below needs `from` to be the smaller.
    if (from > to) std::swap(from, to);
    const double low = band.alongX ? a.x : a.y;
    const double high = band.alongX ? a.right() : a.bottom();
    from = std::clamp(from, low, high);
    to = std::clamp(to, low, high);
    // A band wholly outside the axis is clamped to a single edge and disappears together with its
    // label.
    if (to - from <= 0) continue;
    const Rect r = band.alongX ? Rect{from, a.y, to - from, a.height} : Rect{a.x, from, a.width, to - from};
    scene.items.push_back(box(r, band.colour, std::nullopt, 0));
    if (band.label.empty()) continue;
    // A darker shade of the band's own colour keeps the label readable on it and shows which band
    // it names.
    const Colour ink{band.colour.r * 0.45, band.colour.g * 0.45, band.colour.b * 0.45};
    // A column too narrow for its label with some air on both sides gets it turned upright, in the
    // middle of the height.
    if (band.alongX && textWidth(band.label, s.label) + s.unit * 8 > r.width) {
      Text t = text({r.x + r.width / 2 + s.label * 0.35, a.y + a.height / 2}, band.label, s.label, Anchor::Middle, ink);
      t.upright = true;
      scene.items.push_back(t);
    } else if (band.alongX) {
      scene.items.push_back(
          text({r.x + r.width / 2, r.bottom() - s.label * 0.7}, band.label, s.label, Anchor::Middle, ink));
    } else {
      scene.items.push_back(
          text({a.x + s.unit * 8, r.y + r.height / 2 + s.label * 0.35}, band.label, s.label, Anchor::Start, ink));
    }
  }
}

void drawGrid(const Panel& panel, const PanelMap& map, const Sizes& s, Scene& scene) {
  const Rect a = map.area;
  // The tick counts must be worked out as in drawAxes, or the grid lines would miss the tick
  // marks.
  for (const double t : axisTicks(panel.x, xTickCount(panel, a, s))) {
    const double x = map.x(t);
    scene.items.push_back(segment({x, a.y}, {x, a.bottom()}, kGrid, s.unit * 1.2));
  }
  for (const double t : axisTicks(panel.y, yTickCount(a, s))) {
    const double y = map.y(t);
    scene.items.push_back(segment({a.x, y}, {a.right(), y}, kGrid, s.unit * 1.2));
  }
}

void drawSeries(const Panel& panel, const PanelMap& map, const Sizes& s, Scene& scene) {
  for (const Series& series : panel.series) {
    std::vector<Vec> piece;
    // Clips the points gathered so far and emits one path for each stretch inside the area, then
    // empties the list for the next piece.
    const auto flush = [&] {
      for (std::vector<Vec>& inside : clipPolyline(piece, map.area)) {
        Path p;
        p.points = std::move(inside);
        p.stroke = series.colour;
        p.width = s.line * series.width;
        p.style = series.style;
        scene.items.push_back(std::move(p));
      }
      piece.clear();
    };
    for (const DataPoint& d : series.points) {
      if (std::isnan(d.x) || std::isnan(d.y)) {
        flush();
        continue;
      }
      // Such a point has no logarithm. It is dropped without ending the piece, so the points on
      // either side of it are joined directly.
      if (panel.x.logarithmic && d.x <= 0) continue;
      piece.push_back(map(d));
    }
    // The last piece has no NaN after it to set it off.
    flush();
  }
}

void drawMarks(const Panel& panel, const PanelMap& map, const Sizes& s, Scene& scene) {
  const Rect a = map.area;
  for (const Mark& mark : panel.marks) {
    const Vec p = map(mark.at);
    // A mark outside the axes is left out with its label, not moved to the edge; the finite test
    // catches values that a logarithmic axis cannot place.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !a.contains(p)) continue;
    if (mark.shape != MarkShape::None) {
      Circle c;
      c.centre = p;
      c.radius = s.mark;
      c.width = s.unit * 2.5;
      c.stroke = mark.colour;
      // A ring is filled with white, so the curve beneath does not show through it.
      c.fill = mark.shape == MarkShape::Disc ? mark.colour : kWhite;
      scene.items.push_back(c);
    }
    if (mark.label.empty()) continue;
    const double width = textWidth(mark.label, s.label);
    const double gap = mark.shape == MarkShape::None ? s.unit * 5 : s.mark * 1.3;
    // The label normally goes up and to the right and changes sides when it would run out. At unit
    // 1 the gap beside a disc is 9.1, so a label 60 wide at x 930 would end at 999.1; with the
    // right edge at 1000 the limit is 996, and it goes left.
    const bool left = p.x + gap + width > a.right() - s.unit * 4;
    const bool below = p.y - gap - s.label < a.y;
    // Text is placed by its lower edge, so a label below the point moves down by most of its own
    // height as well as the gap.
    const Vec at{left ? p.x - gap : p.x + gap, below ? p.y + gap + s.label * 0.8 : p.y - gap};
    // A label without a symbol carries the mark's colour itself, as nothing else would show it.
    const Colour ink = mark.shape == MarkShape::None ? mark.colour : kInk;
    scene.items.push_back(text(at, mark.label, s.label, left ? Anchor::End : Anchor::Start, ink));
  }
}

void drawAxes(const Panel& panel, const PanelMap& map, Rect cell, const Sizes& s, Scene& scene) {
  const Rect a = map.area;
  // The frame comes after bands, grid and curves, so its line stays whole where they reach the
  // edge.
  scene.items.push_back(box(a, std::nullopt, kFrame, s.unit * 1.6));
  const int xCount = xTickCount(panel, a, s);
  for (const double t : axisTicks(panel.x, xCount)) {
    const double x = map.x(t);
    scene.items.push_back(segment({x, a.bottom()}, {x, a.bottom() + s.unit * 6}, kFrame, s.unit * 1.6));
    // tickText gets the count that axisTicks got; with another one the decimals could belong to a
    // different step.
    scene.items.push_back(
        text({x, a.bottom() + s.unit * 6 + s.tick * 1.05}, tickText(panel.x, t, xCount), s.tick, Anchor::Middle));
  }
  const int yCount = yTickCount(a, s);
  for (const double t : axisTicks(panel.y, yCount)) {
    const double y = map.y(t);
    scene.items.push_back(segment({a.x - s.unit * 6, y}, {a.x, y}, kFrame, s.unit * 1.6));
    // Lowering the text by about a third of its size centres the digits on the tick.
    scene.items.push_back(
        text({a.x - s.unit * 6 - s.tick * 0.3, y + s.tick * 0.36}, tickText(panel.y, t, yCount), s.tick, Anchor::End));
  }
  // The axis titles are placed from the cell's outer edges, in the room plotArea set aside, so
  // they do not shift with the length of the tick texts.
  scene.items.push_back(
      text({a.x + a.width / 2, cell.bottom() - s.axisTitle * 0.45}, panel.x.title, s.axisTitle, Anchor::Middle));
  Text y = text({cell.x + s.axisTitle * 0.95, a.y + a.height / 2}, panel.y.title, s.axisTitle, Anchor::Middle);
  y.upright = true;
  scene.items.push_back(y);
  if (!panel.title.empty()) {
    Text t = text({a.x, cell.y + s.panelTitle * 1.05}, panel.title, s.panelTitle, Anchor::Start);
    t.bold = true;
    scene.items.push_back(t);
  }
}

// `y` is the middle of the sample, not the line its text stands on; both legend layouts convert
// between the two.
void drawSample(const LegendEntry& e, double x0, double y, double sample, const Sizes& s, Scene& scene) {
  switch (e.kind) {
    case LegendKind::Line:
      scene.items.push_back(segment({x0, y}, {x0 + sample, y}, e.colour, s.line, e.style));
      break;
    case LegendKind::Disc:
    case LegendKind::Ring: {
      Circle c;
      c.centre = {x0 + sample / 2, y};
      c.radius = s.mark;
      c.width = s.unit * 2.5;
      c.stroke = e.colour;
      c.fill = e.kind == LegendKind::Disc ? e.colour : kWhite;
      scene.items.push_back(c);
      break;
    }
    case LegendKind::Swatch:
      scene.items.push_back(box({x0, y - s.legend * 0.45, sample, s.legend * 0.9}, e.colour, std::nullopt, 0));
      break;
  }
}

// The legend in one line above the plot area, ending at its right edge.
void drawLegendAbove(const Panel& panel, const PanelMap& map, const Sizes& s, Scene& scene) {
  const double sample = s.legend * 2.2;
  const double pad = s.legend * 0.5;
  double width = 0;
  // Each entry counts its sample, a pad, its text and a double pad that parts it from the next
  // entry.
  for (const LegendEntry& e : panel.legend) width += sample + pad + textWidth(e.text, s.legend) + pad * 2;
  // The double pad after the last entry is given back, so that its text ends exactly at the edge.
  // The legend grows leftwards from there and is not kept clear of the panel's title.
  double x = map.area.right() - width + pad * 2;
  const double y = map.area.y - s.legend * 0.75;
  for (const LegendEntry& e : panel.legend) {
    // Here `y` is where the text stands, so the sample is raised to the middle of the letters.
    drawSample(e, x, y - s.legend * 0.3, sample, s, scene);
    scene.items.push_back(text({x + sample + pad, y}, e.text, s.legend, Anchor::Start));
    x += sample + pad + textWidth(e.text, s.legend) + pad * 2;
  }
}

void drawLegend(const Panel& panel, const PanelMap& map, const Sizes& s, Scene& scene) {
  if (panel.legend.empty()) return;
  if (panel.legendCorner == Corner::Above) {
    drawLegendAbove(panel, map, s, scene);
    return;
  }
  const Rect a = map.area;
  const double row = s.legend * 1.45;
  const double sample = s.legend * 2.2;
  const double pad = s.legend * 0.6;
  double widest = 0;
  for (const LegendEntry& e : panel.legend) widest = std::max(widest, textWidth(e.text, s.legend));
  // Three pads: before the sample, between sample and text, and after the text.
  const double width = pad * 3 + sample + widest;
  // The last row needs no spacing beneath it. At unit 1, three entries take 22.8 + 82.65 - 8.55 =
  // 96.9.
  const double height = pad * 2 + row * static_cast<double>(panel.legend.size()) - (row - s.legend);
  const double inset = s.unit * 10;
  const bool right = panel.legendCorner == Corner::TopRight || panel.legendCorner == Corner::BottomRight;
  const bool top = panel.legendCorner == Corner::TopRight || panel.legendCorner == Corner::TopLeft;
  const Rect r{right ? a.right() - inset - width : a.x + inset, top ? a.y + inset : a.bottom() - inset - height, width,
               height};
  // The white box hides whatever was drawn beneath it, so the corner should be one the curves
  // leave free.
  scene.items.push_back(box(r, kWhite, kLegendEdge, s.unit * 1.2));
  double y = r.y + pad + s.legend * 0.5;
  for (const LegendEntry& e : panel.legend) {
    const double x0 = r.x + pad;
    drawSample(e, x0, y, sample, s, scene);
    scene.items.push_back(text({x0 + sample + pad, y + s.legend * 0.36}, e.text, s.legend, Anchor::Start));
    y += row;
  }
}

void drawTable(const Panel& panel, const PanelMap& map, Rect cell, const Sizes& s, Scene& scene) {
  if (panel.table.empty()) return;
  const std::vector<double> widths = tableColumnWidths(panel.table, s);
  const double rowHeight = s.table * 1.4;
  // Inverts the reservation made in plotArea: the table begins one inner margin into the strip at
  // the cell's right.
  const double left = cell.right() - tableWidth(panel.table, s) + s.margin * 0.6;
  // Rows are counted from the top of the plot area to the bottom of the cell, and at least one is
  // allowed however small the cell is.
  const auto fits = static_cast<std::size_t>(std::max(1.0, std::floor((cell.bottom() - map.area.y) / rowHeight)));
  double y = map.area.y + s.table;
  for (std::size_t r = 0; r < panel.table.size(); ++r) {
    // The last place that fits goes to the ellipsis when rows are left over: with room for 5, a
    // table of 8 shows rows 0 to 3 and then "…", while a table of exactly 5 is shown whole.
    if (r + 1 == fits && r + 1 < panel.table.size()) {
      scene.items.push_back(text({left, y}, "…", s.table, Anchor::Start));
      break;
    }
    double x = left;
    for (std::size_t c = 0; c < panel.table[r].size(); ++c) {
      // Numbers line up on their right, words on their left.
      const std::string& cell_text = panel.table[r][c];
      // Only the first character decides, so "12 V" counts as a number and "ideal" as a word.
      const bool numeric = !cell_text.empty() && (std::isdigit(static_cast<unsigned char>(cell_text[0])) ||
                                                  cell_text[0] == '-' || cell_text[0] == '.');
      // A column is a number column when its first line below the heading is.
      const std::string& first = panel.table.size() > 1 && c < panel.table[1].size() ? panel.table[1][c] : cell_text;
      const bool numbers = numeric || (r == 0 && !first.empty() && std::isdigit(static_cast<unsigned char>(first[0])));
      // Right-aligned cells are anchored at the far side of their column, which is why the widths
      // must be those of the whole table.
      Text t = numbers ? text({x + widths[c], y}, cell_text, s.table, Anchor::End)
                       : text({x, y}, cell_text, s.table, Anchor::Start);
      t.bold = r == 0;
      scene.items.push_back(t);
      x += widths[c] + s.table * 1.3;
    }
    if (r == 0) {
      const double line = y + s.table * 0.4;
      // `x` has moved one gap past the last column, so the gap is taken off to end the rule with
      // the text.
      scene.items.push_back(segment({left, line}, {x - s.table * 1.3, line}, kFrame, s.unit));
    }
    y += rowHeight;
  }
}

// Liang-Barsky: the part of the segment a-b inside the rectangle, if any.
bool clipSegment(Vec& a, Vec& b, Rect r) {
  // Positions along the segment run from 0 at a to 1 at b. Each edge either raises t0, where the
  // line comes in, or lowers t1, where it goes out. From (-5, 5) to (15, 5) in a square from 0 to
  // 10, t0 becomes 0.25 and t1 0.75, which leaves (0, 5) to (10, 5).
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.x, r.right() - a.x, a.y - r.y, r.bottom() - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it is wholly outside it or not limited by it, and
    // dividing would be by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Both ends are worked out before either is stored, since each depends on the original a. When
  // nothing is inside, a and b stay as they were.
  const Vec start{a.x + t0 * dx, a.y + t0 * dy};
  const Vec end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

}  // namespace

// The tighter direction decides, so texts fit both ways: 800 by 1000 gives 0.5.
double pictureUnit(const double width, const double height) { return std::min(width / 1600, height / 1000); }

std::vector<std::vector<Vec>> clipPolyline(const std::vector<Vec>& line, const Rect area) {
  std::vector<std::vector<Vec>> pieces;
  // A single point has no segment to clip, so it is kept as a piece of its own when it lies
  // inside.
  if (line.size() == 1 && area.contains(line[0])) pieces.push_back(line);
  for (std::size_t i = 1; i < line.size(); ++i) {
    Vec a = line[i - 1];
    Vec b = line[i];
    const bool wasInside = area.contains(a);
    if (!clipSegment(a, b, area)) continue;
    // A segment extends the last piece only if it starts inside, at the point where that piece
    // ended. A line that leaves and returns therefore makes two: (5, 5), (15, 5), (5, 8) in a
    // square from 0 to 10 gives one ending at (10, 5) and one starting at (10, 6.5), with no line
    // along the edge.
    const bool joins = !pieces.empty() && wasInside && !pieces.back().empty() &&
                       pieces.back().back().x == line[i - 1].x && pieces.back().back().y == line[i - 1].y;
    if (!joins) pieces.push_back({a});
    pieces.back().push_back(b);
  }
  return pieces;
}

std::vector<PanelMap> layoutFigure(const Figure& figure, const Rect page, const double unit) {
  const Sizes s(unit);
  const std::vector<Rect> cells = panelCells(figure, page, s);
  std::vector<PanelMap> maps;
  std::size_t i = 0;
  for (const Row& row : figure.rows) {
    // One map per panel, in the order drawFigure adds its frames.
    for (const Panel& panel : row.panels) maps.push_back(mapOf(panel, plotArea(panel, cells[i++], s)));
  }
  return maps;
}

// Adds to the scene without clearing it, so a caller can put several figures on one page, each in
// its own rectangle.
void drawFigure(const Figure& figure, const Rect page, const double unit, Scene& scene) {
  const Sizes s(unit);
  const std::vector<Rect> cells = panelCells(figure, page, s);
  double y = page.y + s.margin * 0.6;
  if (!figure.title.empty()) {
    y += s.title;
    Text t = text({page.x + s.margin, y}, figure.title, s.title, Anchor::Start);
    t.bold = true;
    scene.items.push_back(t);
    y += s.title * 0.35;
  }
  if (!figure.subtitle.empty()) {
    y += s.subtitle * 1.2;
    scene.items.push_back(text({page.x + s.margin, y}, figure.subtitle, s.subtitle, Anchor::Start));
  }
  std::size_t i = 0;
  for (const Row& row : figure.rows) {
    for (const Panel& panel : row.panels) {
      const Rect cell = cells[i++];
      const PanelMap map = mapOf(panel, plotArea(panel, cell, s));
      // The white ground must come first in each panel, as it would cover anything drawn before
      // it.
      scene.items.push_back(box(map.area, kWhite, std::nullopt, 0));
      scene.frames.push_back({map.area, panel.x, panel.y});
      drawBands(panel, map, s, scene);
      drawGrid(panel, map, s, scene);
      drawSeries(panel, map, s, scene);
      drawMarks(panel, map, s, scene);
      drawAxes(panel, map, cell, s, scene);
      drawLegend(panel, map, s, scene);
      drawTable(panel, map, cell, s, scene);
    }
  }
}

Scene figureScene(const Figure& figure, const double width, const double height) {
  Scene scene;
  scene.width = width;
  scene.height = height;
  // The background is the first item, so that everything else lies on top of it.
  scene.items.push_back(box({0, 0, width, height}, kWhite, std::nullopt, 0));
  drawFigure(figure, {0, 0, width, height}, pictureUnit(width, height), scene);
  return scene;
}

}  // namespace sarvelina::plot
