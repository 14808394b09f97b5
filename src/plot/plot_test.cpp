// Ticks, clipping and the SVG text of a laid-out figure.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/axis_map.h"
#include "plot/layout.h"
#include "plot/svg_writer.h"

namespace sarvelina::plot {
namespace {

// Each case sends a data range through fittedAxis, axisTicks and tickText. The range grows outward
// to whole steps: -1.3 to 2.1 with a step of 0.5 becomes -1.5 to 2.5. The texts on one axis share
// their number of decimals, except that zero is a bare 0.
TEST(Axis, FitsOnOneTwoFiveStepsWithTheOriginAtTheCorner) {
  struct Case {
    double low, high, min, max;
    std::vector<std::string> ticks;
  };
  const Case cases[] = {
      {0, 12, 0, 12, {"0", "2", "4", "6", "8", "10", "12"}},
      {0, 8.60845, 0, 10, {"0", "2", "4", "6", "8", "10"}},
      {0, 0.00344, 0, 0.0035, {"0", "0.0005", "0.0010", "0.0015", "0.0020", "0.0025", "0.0030", "0.0035"}},
      {-1.3, 2.1, -1.5, 2.5, {"-1.5", "-1.0", "-0.5", "0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
      {1000, 10000, 0, 10000, {"0", "2000", "4000", "6000", "8000", "10000"}},
  };
  for (const Case& c : cases) {
    const Axis axis = fittedAxis("x", c.low, c.high);
    // Multiples of steps such as 0.0005 are not exact in binary, so the ends are compared within a
    // tolerance.
    EXPECT_NEAR(axis.min, c.min, 1e-12) << c.high;
    EXPECT_NEAR(axis.max, c.max, 1e-12) << c.high;
    std::vector<std::string> ticks;
    for (const double t : axisTicks(axis)) ticks.push_back(tickText(axis, t));
    EXPECT_EQ(ticks, c.ticks) << c.high;
  }
}

// A range of no width has to be widened on both sides of its value, here 5, so that the value
// falls strictly inside the axis.
TEST(Axis, ANothingRangeStillHasTicks) {
  const Axis axis = fittedAxis("x", 5, 5);
  EXPECT_LT(axis.min, 5);
  EXPECT_GT(axis.max, 5);
  EXPECT_GE(axisTicks(axis).size(), 2u);
}

TEST(Axis, LogarithmicAxesTickTheDecadesAndTwoAndFiveWhenFew) {
  const Axis wide = logarithmicAxis("f", 0.03, 300);
  EXPECT_DOUBLE_EQ(wide.min, 0.01);
  EXPECT_DOUBLE_EQ(wide.max, 1000);
  // The ends move out to whole decades, and 0.01 to 1000 holds six of them, both ends counted.
  EXPECT_EQ(axisTicks(wide).size(), 6u);
  const Axis narrow = logarithmicAxis("f", 1000, 10000);
  std::vector<std::string> ticks;
  for (const double t : axisTicks(narrow)) ticks.push_back(tickText(narrow, t));
  EXPECT_EQ(ticks, (std::vector<std::string>{"1000", "2000", "5000", "10000"}));
  const AxisMap map(narrow, 0, 300);
  EXPECT_NEAR(map(1000), 0, 1e-9);
  // The square root of 1e7 is 10 to the 3.5, halfway between the two decades in logarithm, so it
  // lands at 150 of 300.
  EXPECT_NEAR(map(std::sqrt(1e7)), 150, 1e-9);
}

TEST(Clipping, KeepsThePiecesInsideAndCutsAtTheEdges) {
  const Rect area{0, 0, 100, 100};
  // In, out through the right edge, back in through the bottom.
  const auto pieces = clipPolyline({{50, 50}, {150, 50}, {150, 150}, {50, 90}, {40, 80}}, area);
  // The second segment runs wholly beyond the right edge and ends the first piece. The third comes
  // in at y = 100, near x = 66.7, so the second piece is that cut point and the two inner points.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 2u);
  EXPECT_DOUBLE_EQ(pieces[0][1].x, 100);
  EXPECT_DOUBLE_EQ(pieces[1][0].y, 100);
  EXPECT_EQ(pieces[1].size(), 3u);
  // This line spans the full height of the area but stays left of x = 0, so an overlap in y alone
  // must not yield a piece.
  EXPECT_TRUE(clipPolyline({{-5, -5}, {-1, 200}}, area).empty());
}

// The series leaves the axes exactly at (10, 0), and the second mark, at x = 50, lies beyond them.
// The tests find their items by colour, blue for the line and red for the marks, and the title
// carries both markup characters and an accented letter.
Figure oneLine() {
  Figure f;
  f.title = "Título <&>";
  Panel p;
  p.x = fittedAxis("VCE (V)", 0, 10);
  p.y = fittedAxis("IC (mA)", 0, 2);
  p.series.push_back({{{0, 2}, {10, 0}, {20, -2}}, {0, 0, 1}, LineStyle::Solid, 1});
  p.marks.push_back({{5, 1}, MarkShape::Disc, {1, 0, 0}, "Q"});
  p.marks.push_back({{50, 1}, MarkShape::Ring, {1, 0, 0}, "afuera"});
  f.rows.push_back({1, {p}});
  return f;
}

TEST(Layout, DrawsNothingOfTheDataOutsideThePlotArea) {
  const Figure f = oneLine();
  const Scene scene = figureScene(f, 1600, 1000);
  // The same page size and unit as the scene's, so that these mappings can be compared with its
  // coordinates.
  const std::vector<PanelMap> maps = layoutFigure(f, {0, 0, 1600, 1000}, pictureUnit(1600, 1000));
  ASSERT_EQ(maps.size(), 1u);
  const Rect a = maps[0].area;
  int circles = 0;
  bool lineSeen = false;
  for (const Item& item : scene.items) {
    if (const auto* c = std::get_if<Circle>(&item)) {
      if (c->stroke && c->stroke->r == 1) {
        ++circles;
        EXPECT_NEAR(c->centre.x, maps[0].x(5), 1e-9);
        EXPECT_NEAR(c->centre.y, maps[0].y(1), 1e-9);
      }
    }
    if (const auto* p = std::get_if<Path>(&item); p && p->stroke && p->stroke->b == 1 && p->stroke->r == 0) {
      lineSeen = true;
      for (const Vec v : p->points) EXPECT_TRUE(a.contains(v)) << v.x << "," << v.y;
      EXPECT_NEAR(p->points.back().x, maps[0].x(10), 1e-9);  // cut at the voltage axis
    }
  }
  EXPECT_EQ(circles, 1);  // the mark far off the axes is not drawn
  EXPECT_TRUE(lineSeen);
}

TEST(Svg, EscapesTextAndTellsThePlotArea) {
  const std::string svg = writeSvg(figureScene(oneLine(), 800, 500));
  EXPECT_NE(svg.find("Título &lt;&amp;&gt;"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"plot-area\""), std::string::npos);
  EXPECT_NE(svg.find("data-x=\"0 10\""), std::string::npos);
  EXPECT_NE(svg.find("width=\"800\" height=\"500\""), std::string::npos);
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
}

}  // namespace
}  // namespace sarvelina::plot
