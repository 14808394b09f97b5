/*
 * Drives the canvas through its public calls and compares what can be read back with hand-worked
 * tables, formulas or slow references painted in the test. Most checks turn the page into a set of
 * non-zero pixels, so a stray pixel fails as surely as a lacking one. Reading the page also
 * flushes what it has deferred, so the moment of reading is part of a test: the box tests read
 * after the last box, and the final test compares a page read after each step with one read at the
 * end.
 */
#include "device/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/font.h"
#include "errors/runtime_error.h"
#include "testing/reference_circle.h"

namespace sarvelina {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel whose value is not 0, as (x, y).
Pixels lit(const Canvas& canvas) {
  // Tells where something was drawn but not in which value, and a pixel drawn in 0 does not
  // appear. Tests that compare this set therefore draw in a non-zero colour.
  Pixels result;
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      if (canvas.pixel(x, y) != 0) result.insert({x, y});
  return result;
}

// The canvas is large; keep it off the stack.
std::unique_ptr<Canvas> freshCanvas() { return std::make_unique<Canvas>(); }

// Passes only if the call throws a RuntimeError with the expected message and a site of the
// canvas. FAIL returns from this helper, not from the test, so the checks after it still run.
template <typename Call>
void expectIllegalCall(Call call) {
  try {
    call();
    FAIL() << "the call was accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.message(), "Illegal function call");
    // The page's sites run from 0x0101 to 0x0108, so the high byte tells a refusal by the page
    // from one raised elsewhere, without fixing which step refused.
    EXPECT_EQ(error.site() & 0xFF00, 0x0100);
  }
}

// --- Coordinates ---------------------------------------------------------

TEST(CoordTest, RoundsToNearestWithTiesToEvenAndClampsToSixteenBits) {
  // The halves come in pairs around even numbers: 12.5 goes down to 12 and 13.5 up to 14, where
  // rounding halves up would give 13 and 14. For -0.5 the floor is -1, which is odd, so it goes up
  // to 0. 32767.4 rounds to 32767 by itself, while 1e9 and the infinities need the clamp.
  const struct {
    float value;
    int pixel;
  } cases[] = {
      {265.5f, 266},
      {264.5f, 264},
      {360.5f, 360},
      {12.5f, 12},
      {13.5f, 14},
      {0.5f, 0},
      {1.5f, 2},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {2.49f, 2},
      {2.51f, 3},
      {-2.51f, -3},
      {100.0f, 100},
      {-7.0f, -7},
      {1e9f, 32767},
      {-1e9f, -32768},
      {32767.4f, 32767},
      {std::numeric_limits<float>::infinity(), 32767},
      {-std::numeric_limits<float>::infinity(), -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(Coord(c.value).pixel(), c.pixel) << c.value;
  EXPECT_EQ(Coord(639).pixel(), 639);
  EXPECT_EQ(Coord(std::nanf("")).pixel(), -32768);  // far off the page, never on it
}

TEST(CoordTest, SingleCoordinatesReachThePageRounded) {
  // A line whose ends coincide is one pixel, so the set shows exactly where rounding put it: 10.5
  // goes down to 10 and 11.5 up to 12.
  auto canvas = freshCanvas();
  canvas->drawLine({265.5f, 10.5f}, {265.5f, 10.5f}, 15);  // -> (266, 10)
  canvas->drawLine({264.5f, 11.5f}, {264.5f, 11.5f}, 15);  // -> (264, 12)
  EXPECT_EQ(lit(*canvas), (Pixels{{266, 10}, {264, 12}}));
}

// --- Page state ----------------------------------------------------------

TEST(CanvasStateTest, GraphicsModeResetsEverything) {
  auto canvas = freshCanvas();
  // Palette, foreground, pixels and cursor are first moved off their reset values; otherwise the
  // checks below would pass on a reset that did nothing.
  canvas->setColours(3, 9);
  canvas->fillBox({0, 0}, {10, 10}, 4);
  canvas->cursor() = {12, 40};
  canvas->setGraphicsMode();
  EXPECT_TRUE(lit(*canvas).empty());
  for (int v = 0; v < 16; ++v) EXPECT_EQ(canvas->palette()[static_cast<std::size_t>(v)], v);
  EXPECT_EQ(canvas->foreground(), 15);
  EXPECT_EQ(canvas->cursor().row, 1);
  EXPECT_EQ(canvas->cursor().column, 1);
}

TEST(CanvasStateTest, ClearPageKeepsPaletteAndForegroundButHomesTheCursor) {
  auto canvas = freshCanvas();
  canvas->setColours(14, 1);
  // The box covers the whole page, so the clear has to replace a one-value fill that has not been
  // read yet.
  canvas->fillBox({0, 0}, {639, 199}, 7);
  canvas->cursor() = {25, 80};
  canvas->clearPage();
  // The pixels hold 0 although palette entry 0 is 1: clearing works on values, not on the colours
  // they show.
  EXPECT_TRUE(lit(*canvas).empty());
  EXPECT_EQ(canvas->palette()[0], 1);
  EXPECT_EQ(canvas->foreground(), 14);
  EXPECT_EQ(canvas->cursor().row, 1);
  EXPECT_EQ(canvas->cursor().column, 1);
}

TEST(CanvasStateTest, BackgroundChangesOnlyPaletteEntryZero) {
  auto canvas = freshCanvas();
  canvas->setColours(1, 7);
  EXPECT_EQ(canvas->foreground(), 1);
  EXPECT_EQ(canvas->palette()[0], 7);  // value 0 now shows like value 7
  for (int v = 1; v < 16; ++v) EXPECT_EQ(canvas->palette()[static_cast<std::size_t>(v)], v);
  canvas->setColours(11);  // foreground alone leaves the background as it was
  EXPECT_EQ(canvas->foreground(), 11);
  EXPECT_EQ(canvas->palette()[0], 7);
}

TEST(CanvasStateTest, ColoursOutsideTheSetAreRefusedAndChangeNothing) {
  auto canvas = freshCanvas();
  canvas->setColours(2, 3);
  expectIllegalCall([&] { canvas->setColours(16); });
  expectIllegalCall([&] { canvas->setColours(-1); });
  // The foreground 4 is valid here and only the background is bad. That the foreground is still 2
  // afterwards shows that nothing is stored before both have been checked.
  expectIllegalCall([&] { canvas->setColours(4, 16); });
  expectIllegalCall([&] { canvas->setColours(4, -1); });
  EXPECT_EQ(canvas->foreground(), 2);
  EXPECT_EQ(canvas->palette()[0], 3);
  expectIllegalCall([&] { canvas->drawLine({0, 0}, {5, 5}, 16); });
  expectIllegalCall([&] { canvas->fillBox({0, 0}, {5, 5}, -1); });
  expectIllegalCall([&] { canvas->drawCircle({50, 50}, 5, 20); });
  expectIllegalCall([&] { canvas->floodFill({1, 1}, 16); });
  expectIllegalCall([&] { canvas->drawGlyph(1, 1, 'A', 16, GlyphMode::Opaque); });
  EXPECT_TRUE(lit(*canvas).empty());
}

TEST(CanvasStateTest, EveryChangeAdvancesTheVersion) {
  auto canvas = freshCanvas();
  ComponentImage store(ComponentImage::wordsNeeded(8, 8));
  // The image must not be empty, because placing an empty one returns early without a new version
  // and would fail the check below.
  canvas->captureImage({0, 0}, {7, 7}, store);
  // Lambdas without captures convert to plain function pointers, which is why the image comes in
  // as a parameter. The changes run in order on one canvas, so the page is not fresh for the later
  // ones.
  const std::vector<void (*)(Canvas&, const ComponentImage&)> changes = {
      [](Canvas& c, const ComponentImage&) { c.setGraphicsMode(); },
      [](Canvas& c, const ComponentImage&) { c.clearPage(); },
      [](Canvas& c, const ComponentImage&) { c.setColours(3, 1); },
      [](Canvas& c, const ComponentImage&) {
        c.drawLine({0, 0}, {10, 3}, 6);
      },
      [](Canvas& c, const ComponentImage&) {
        c.fillBox({0, 0}, {10, 3}, 7);
      },
      [](Canvas& c, const ComponentImage&) {
        c.drawCircle({50, 50}, 4, 4);
      },
      [](Canvas& c, const ComponentImage&) {
        c.floodFill({100, 100});
      },
      [](Canvas& c, const ComponentImage& image) {
        c.placeImage(image, {20, 20});
      },
      [](Canvas& c, const ComponentImage&) { c.drawGlyph(3, 3, 'x', 2, GlyphMode::ExclusiveOr); },
      [](Canvas& c, const ComponentImage&) { c.scrollTextArea(); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const auto before = canvas->version();
    changes[i](*canvas, store);
    // Only growth is required, not a step of one, since a display compares versions and does not
    // count changes.
    EXPECT_GT(canvas->version(), before) << "change " << i;
  }
}

// --- Lines ---------------------------------------------------------------

TEST(LineTest, WorkedExampleInBothDirections) {
  // Over 14 columns the line rises 5 rows, and the offset at column k is floor((20 k + 42) / 56):
  // 1 at k = 1, 2 at k = 4, 5 at k = 12. The same rule started from the right end would put (41,
  // 26) where (41, 25) is expected, so the backward call checks that direction does not change the
  // pixels.
  const Pixels expected = {{28, 30}, {29, 29}, {30, 29}, {31, 29}, {32, 28}, {33, 28}, {34, 28}, {35, 27},
                           {36, 27}, {37, 27}, {38, 26}, {39, 26}, {40, 25}, {41, 25}, {42, 25}};
  auto forward = freshCanvas();
  forward->drawLine({28, 30}, {42, 25}, 15);
  EXPECT_EQ(lit(*forward), expected);
  auto backward = freshCanvas();
  backward->drawLine({42, 25}, {28, 30}, 15);
  EXPECT_EQ(lit(*backward), expected);
}

TEST(LineTest, SimpleShapes) {
  // The horizontal case runs leftwards and the vertical one both ways, so the order of the ends is
  // covered as well. The far corner shows that column 639 and row 199 still belong to the page.
  const struct {
    const char* name;
    Point from;
    Point to;
    Pixels expected;
  } cases[] = {
      {"point", {5, 7}, {5, 7}, {{5, 7}}},
      {"horizontal", {14, 3}, {10, 3}, {{10, 3}, {11, 3}, {12, 3}, {13, 3}, {14, 3}}},
      {"vertical down", {3, 2}, {3, 5}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
      {"vertical up", {3, 5}, {3, 2}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
      {"45 degrees down", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"45 degrees up", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      // The step comes a quarter pixel past the row, not half: a midpoint
      // line would stay on row 0 for the first two pixels.
      {"quarter pixel, shallow", {0, 0}, {4, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"quarter pixel, steep", {0, 0}, {1, 4}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"far corner", {639, 199}, {639, 199}, {{639, 199}}},
  };
  for (const auto& c : cases) {
    auto canvas = freshCanvas();
    canvas->drawLine(c.from, c.to, 10);
    EXPECT_EQ(lit(*canvas), c.expected) << c.name;
  }
}

// The minor coordinate of the k-th pixel is floor((4 k minor + 3 major) / (4 major)).
TEST(LineTest, EveryPixelFollowsTheQuarterPixelRule) {
  // Covers 324 pairs of lengths, two orientations and two vertical directions, 1296 lines in all.
  // dx is never negative, so lines going left are left to the worked example and the simple
  // shapes.
  for (int major = 1; major <= 24; ++major) {
    for (int minor = 0; minor <= major; ++minor) {
      for (const bool steep : {false, true}) {
        for (const int sign : {1, -1}) {
          const int x0 = 100;
          const int y0 = 100;
          const int dx = steep ? minor : major;
          const int dy = sign * (steep ? major : minor);
          auto canvas = freshCanvas();
          canvas->drawLine({x0, y0}, {x0 + dx, y0 + dy}, 1);
          Pixels expected;
          for (int k = 0; k <= major; ++k) {
            // For major 4 and minor 1 this is (4 k + 12) / 16: 0 at k = 0, then 1 from k = 1 to k
            // = 4. Nothing here is negative, so integer division is the floor.
            const int offset = (4 * k * minor + 3 * major) / (4 * major);
            // At 45 degrees the offset is floor(k + 3/4) = k, so both branches would name the same
            // pixels and it does not matter that the second one takes this case.
            if (steep && minor != major)
              expected.insert({x0 + offset, y0 + sign * k});
            else
              expected.insert({x0 + k, y0 + sign * (steep ? k : offset)});
          }
          ASSERT_EQ(lit(*canvas), expected)
              << "major " << major << " minor " << minor << (steep ? " steep" : " shallow") << " sign " << sign;
        }
      }
    }
  }
}

TEST(LineTest, ClippedToThePage) {
  const auto row = [](int y) {
    Pixels pixels;
    for (int x = 0; x < kPageWidth; ++x) pixels.insert({x, y});
    return pixels;
  };
  Pixels diagonal;  // the exact line lies just above y = x - 1
  for (int y = 0; y < kPageHeight; ++y) diagonal.insert({y + 1, y});
  // In the cut-end case the line from (-3, 0) to (5, 3) is at 9 / 8 = 1.125 where x is 0, so it
  // restarts at (0, 1). From there the offset is floor((8 k + 15) / 20), which is 1 at k = 3 and
  // gives (3, 2). The Single ends of 1e9 are clamped to 16 bits first and still span the page.
  const struct {
    const char* name;
    Point from;
    Point to;
    Pixels expected;
  } cases[] = {
      {"both beyond the left edge", {-5, -5}, {-1, 300}, {}},
      {"both below the page", {10, 200}, {600, 250}, {}},
      {"misses the corner", {-5, 3}, {3, -5}, {}},
      {"across the whole page", {-5, 100}, {700, 100}, row(100)},
      {"enters on the left", {-4, 0}, {4, 8}, {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 8}}},
      // The cut end is rounded onto the edge first and the line is then drawn
      // afresh from there: (3, 2), not the (3, 3) of the uncut line.
      {"rasterised from the cut end", {-3, 0}, {5, 3}, {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
      // Halves round away from zero when the end is moved: +0.5 up to 1 ...
      {"half rounds up", {-1, 0}, {1, 1}, {{0, 1}, {1, 1}}},
      // ... and -0.5 down to -1, which leaves the line above the page.
      {"half rounds down", {-1, 0}, {1, -1}, {}},
      {"second end cut",
       {600, 150},
       {700, 250},
       [] {
         Pixels p;
         // The slope is one, so the right edge is met after 39 steps at (639, 189), before the
         // bottom edge comes into play.
         for (int k = 0; k <= 39; ++k) p.insert({600 + k, 150 + k});
         return p;
       }()},
      {"both ends far off, 16-bit extremes", {-32768, -32768}, {32767, 32766}, diagonal},
      {"clamped Single ends", {-1e9f, 50.0f}, {1e9f, 50.0f}, row(50)},
  };
  for (const auto& c : cases) {
    auto canvas = freshCanvas();
    canvas->drawLine(c.from, c.to, 14);
    EXPECT_EQ(lit(*canvas), c.expected) << c.name;
  }
}

// --- Boxes ---------------------------------------------------------------

TEST(FillBoxTest, FillsTheClippedRectangle) {
  // Limits are written out by hand, so the expectation does not repeat the clipping. The last case
  // uses left 1 and right 0, which makes the loops below add no pixel. In the fractional case 7.4
  // and 8.6 round to 7 and 9, where both corners meet.
  const struct {
    const char* name;
    Point a;
    Point b;
    int left, top, right, bottom;  // expected, inclusive; left > right for none
  } cases[] = {
      {"inside", {10, 20}, {12, 21}, 10, 20, 12, 21},
      {"corners reversed", {12, 21}, {10, 20}, 10, 20, 12, 21},
      {"other diagonal", {12, 20}, {10, 21}, 10, 20, 12, 21},
      {"one past the right edge", {10, 20}, {640, 190}, 10, 20, 639, 190},
      {"over the top left", {-5, -5}, {3, 2}, 0, 0, 3, 2},
      {"whole page and more", {-100, -100}, {1000, 1000}, 0, 0, 639, 199},
      {"single pixel", {7.4f, 8.6f}, {7, 9}, 7, 9, 7, 9},
      {"off the page", {641, 0}, {700, 199}, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto canvas = freshCanvas();
    canvas->fillBox(c.a, c.b, 8);
    Pixels expected;
    for (int y = c.top; y <= c.bottom; ++y)
      for (int x = c.left; x <= c.right; ++x) expected.insert({x, y});
    EXPECT_EQ(lit(*canvas), expected) << c.name;
  }
}

TEST(FillBoxTest, BoxInTheBackgroundValueShowsNothing) {
  auto canvas = freshCanvas();
  // Clearing leaves value 0, and only the later background change makes it show as colour 1. The
  // box then stores a different value that shows the same colour.
  canvas->clearPage();
  canvas->setColours(14, 1);
  canvas->fillBox({100, 50}, {200, 80}, 1);
  // Value 0 and value 1 both show palette colour 1: the whole page is blue.
  for (const std::uint8_t value : canvas->pixels()) EXPECT_EQ(canvas->palette()[value], 1);
}

// --- Circles -------------------------------------------------------------

struct Extent {
  int width;
  int height;
};

// Both ends count, so a single pixel is 1 x 1. An empty set gives -2097151 in both directions and
// cannot match an expected size.
Extent extentOf(const Pixels& pixels) {
  int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
  for (const auto& [x, y] : pixels) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  return {maxX - minX + 1, maxY - minY + 1};
}

TEST(CircleTest, SmallRadii) {
  const int cx = 100;
  const int cy = 50;
  // A width is twice the radius plus one, while heights are much smaller: radius 20 is 41 wide but
  // 17 high, reaching 8 rows up and down. A count of 0 means the number of pixels is not checked
  // for that radius.
  const struct {
    int radius;
    std::size_t count;
    int width;
    int height;
  } cases[] = {{0, 1, 1, 1}, {1, 3, 3, 1}, {2, 8, 5, 3}, {4, 16, 9, 5}, {20, 0, 41, 17}};
  for (const auto& c : cases) {
    auto canvas = freshCanvas();
    canvas->drawCircle({cx, cy}, c.radius, 4);
    const Pixels pixels = lit(*canvas);
    if (c.count != 0) {
      EXPECT_EQ(pixels.size(), c.count) << "radius " << c.radius;
    }
    const Extent extent = extentOf(pixels);
    EXPECT_EQ(extent.width, c.width) << "radius " << c.radius;
    EXPECT_EQ(extent.height, c.height) << "radius " << c.radius;
  }
  auto canvas = freshCanvas();
  canvas->drawCircle({cx, cy}, 1, 4);
  EXPECT_EQ(lit(*canvas), (Pixels{{cx - 1, cy}, {cx, cy}, {cx + 1, cy}}));
  // Clearing lets the same canvas serve again; without it the three pixels of radius 1 would be in
  // the next set.
  canvas->clearPage();
  canvas->drawCircle({cx, cy}, 2, 4);
  EXPECT_EQ(lit(*canvas), (Pixels{{cx - 2, cy},
                                  {cx + 2, cy},
                                  {cx, cy - 1},
                                  {cx, cy + 1},
                                  {cx - 1, cy - 1},
                                  {cx + 1, cy - 1},
                                  {cx - 1, cy + 1},
                                  {cx + 1, cy + 1}}));
}

TEST(CircleTest, EveryRadiusDrawsTheCircleOfItsDefinition) {
  // Around (320, 100) even radius 60 stays clear of the edges, so a difference here comes from the
  // outline and not from clipping.
  for (int radius = 0; radius <= 60; ++radius) {
    auto canvas = freshCanvas();
    canvas->drawCircle({320, 100}, radius, 4);
    EXPECT_EQ(lit(*canvas), expected::circlePixels(320, 100, radius)) << "radius " << radius;
  }
}

TEST(CircleTest, TransistorCircleTouchesItsFourLimits) {
  auto canvas = freshCanvas();
  canvas->drawCircle({78, 147}, 20, 15);
  const Pixels pixels = lit(*canvas);
  // The limits are 78 - 20, 78 + 20, 147 - 8 and 147 + 8. These checks show they are reached, the
  // loop below that they are not passed.
  EXPECT_TRUE(pixels.count({58, 147}));
  EXPECT_TRUE(pixels.count({98, 147}));
  EXPECT_TRUE(pixels.count({78, 139}));
  EXPECT_TRUE(pixels.count({78, 155}));
  for (const auto& [x, y] : pixels) {
    EXPECT_GE(x, 58);
    EXPECT_LE(x, 98);
    EXPECT_GE(y, 139);
    EXPECT_LE(y, 155);
  }
  // The outline is symmetric about both axes.
  for (const auto& [x, y] : pixels) {
    // Mirroring about the centre turns x into 2 * 78 - x = 156 - x, and y into 2 * 147 - y = 294 -
    // y.
    EXPECT_TRUE(pixels.count({156 - x, y}));
    EXPECT_TRUE(pixels.count({x, 294 - y}));
  }
}

TEST(CircleTest, SingleCentreIsRoundedAndOffPagePixelsAreSkipped) {
  auto rounded = freshCanvas();
  // The three values are ties with an even floor, so they round down: 100.5 to 100, 50.5 to 50 and
  // 2.5 to 2.
  rounded->drawCircle({100.5f, 50.5f}, 2.5f, 4);  // centre (100, 50), radius 2
  auto exact = freshCanvas();
  exact->drawCircle({100, 50}, 2, 4);
  EXPECT_EQ(lit(*rounded), lit(*exact));

  // A circle over the corner sets exactly the on-page part of the same circle.
  auto corner = freshCanvas();
  corner->drawCircle({5, 3}, 20, 15);
  auto whole = freshCanvas();
  whole->drawCircle({305, 103}, 20, 15);
  // The two centres differ by (300, 100). Moving the complete circle back by that much and
  // dropping negative coordinates gives what the corner may show.
  Pixels expected;
  for (const auto& [x, y] : lit(*whole))
    if (x - 300 >= 0 && y - 100 >= 0) expected.insert({x - 300, y - 100});
  EXPECT_EQ(lit(*corner), expected);

  auto huge = freshCanvas();
  huge->drawCircle({320, 100}, 32767, 15);  // far beyond the page: nothing, and no fault
  EXPECT_TRUE(lit(*huge).empty());
}

TEST(CircleTest, NegativeRadiusIsRefused) {
  auto canvas = freshCanvas();
  expectIllegalCall([&] { canvas->drawCircle({100, 100}, -1, 4); });
  // Rounds to -1 and is refused: the floor is -1 and the fraction 0.4 does not lift it.
  expectIllegalCall([&] { canvas->drawCircle({100, 100}, -0.6f, 4); });
  canvas->drawCircle({100, 100}, -0.4f, 4);  // rounds to 0: the centre pixel
  EXPECT_EQ(lit(*canvas), (Pixels{{100, 100}}));
}

// --- Flood fill ----------------------------------------------------------

// Pixel by pixel 4-connected fill, slow and obviously right.
void referenceFill(std::vector<std::uint8_t>& page, int sx, int sy, std::uint8_t paint, std::uint8_t border) {
  const auto index = [](int x, int y) { return static_cast<std::size_t>(y * kPageWidth + x); };
  // A seed on the border paints nothing, even when paint and border differ.
  if (page[index(sx, sy)] == border) return;
  std::vector<bool> seen(page.size());
  std::deque<std::pair<int, int>> queue{{sx, sy}};
  // Pixels are marked when queued, not when painted; otherwise two neighbours could queue the same
  // pixel twice.
  seen[index(sx, sy)] = true;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    page[index(x, y)] = paint;
    const std::pair<int, int> steps[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : steps) {
      if (nx < 0 || nx >= kPageWidth || ny < 0 || ny >= kPageHeight) continue;
      // The seen marks, not the paint colour, decide what is done. A pixel that held the paint
      // colour from the start must still be crossed unless that colour is also the border.
      if (seen[index(nx, ny)] || page[index(nx, ny)] == border) continue;
      seen[index(nx, ny)] = true;
      queue.push_back({nx, ny});
    }
  }
}

TEST(FloodFillTest, ForegroundFillOfAClearedPageCoversEveryPixel) {
  // A cleared page is known to hold one value, so these fills take the whole-page path: 0 is not
  // the border 1, hence everything is painted. One of the seeds is the last pixel of the page.
  for (const Point seed : {Point{7, 7}, Point{1, 1}, Point{639, 199}}) {
    auto canvas = freshCanvas();
    canvas->clearPage();
    canvas->setColours(1);
    canvas->floodFill(seed);
    for (const std::uint8_t value : canvas->pixels()) ASSERT_EQ(value, 1);
  }
}

TEST(FloodFillTest, StopsAtTheBorderAndPaintsOverOtherValues) {
  auto canvas = freshCanvas();
  // A closed frame in 5 with stray pixels of other values inside it.
  canvas->drawLine({10, 10}, {50, 10}, 5);
  canvas->drawLine({50, 10}, {50, 30}, 5);
  canvas->drawLine({50, 30}, {10, 30}, 5);
  canvas->drawLine({10, 30}, {10, 10}, 5);
  // These pixels hold neither the background nor the border, so they must be painted over and not
  // act as an obstacle.
  canvas->fillBox({20, 15}, {22, 17}, 7);
  canvas->setColours(5);
  canvas->floodFill({30, 20});
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      const bool insideOrFrame = x >= 10 && x <= 50 && y >= 10 && y <= 30;
      ASSERT_EQ(canvas->pixel(x, y), insideOrFrame ? 5 : 0) << x << "," << y;
    }
  }
}

TEST(FloodFillTest, DoesNotLeakThroughDiagonalGaps) {
  auto canvas = freshCanvas();
  // The wall is the pixels with x + y = 10, which touch only at their corners. An eight-connected
  // fill would slip between them; a four-connected one must stay at x + y <= 10.
  canvas->drawLine({0, 10}, {10, 0}, 1);  // eight-connected wall
  canvas->setColours(1);
  canvas->floodFill({0, 0});
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(canvas->pixel(x, y), x + y <= 10 ? 1 : 0) << x << "," << y;
  EXPECT_EQ(canvas->pixel(300, 100), 0);
}

TEST(FloodFillTest, SeparatePaintAndBorderColours) {
  auto canvas = freshCanvas();
  canvas->fillBox({0, 50}, {639, 50}, 5);   // border wall
  canvas->fillBox({100, 0}, {100, 49}, 2);  // paint-coloured wall: crossed, not a border
  // Only 5 stops this fill. The wall of 2 at x = 100 cuts the upper part in two, so a fill that
  // stopped at its own paint colour would leave columns 101 to 639 unpainted.
  canvas->floodFill({10, 10}, 2, 5);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < kPageWidth; ++x) ASSERT_EQ(canvas->pixel(x, y), 2) << x << "," << y;
  for (int y = 51; y < kPageHeight; ++y) ASSERT_EQ(canvas->pixel(320, y), 0);
  // Border omitted: it is the paint colour, so the wall of 5 no longer holds.
  canvas->floodFill({10, 100}, 9);
  for (const std::uint8_t value : canvas->pixels()) ASSERT_EQ(value, 9);
}

TEST(FloodFillTest, SeedOnTheBorderOrOffThePageDoesNothing) {
  auto canvas = freshCanvas();
  canvas->fillBox({0, 0}, {20, 20}, 3);
  // auto drops the reference that pixels() returns, so this is a copy. A reference would compare
  // the page with itself and pass whatever the fills did.
  const auto before = canvas->pixels();
  // Paint is 3 and the border follows it, so the seed inside the box already stands on the border.
  canvas->floodFill({5, 5}, 3);
  canvas->floodFill({-1, 5}, 4);
  canvas->floodFill({640, 5}, 4);
  canvas->floodFill({5, 200}, 4);
  EXPECT_EQ(canvas->pixels(), before);
}

TEST(FloodFillTest, MatchesAPixelByPixelFillOnIntricatePages) {
  // A serpentine of walls, and pages scattered with border pixels.
  std::uint32_t state = 12345;
  // The comma advances the state and then yields 15 of its bits, 0 to 32767. The start value is
  // fixed, so the scattered pages are the same on every run.
  const auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
  for (int trial = 0; trial < 6; ++trial) {
    auto canvas = freshCanvas();
    if (trial == 0) {
      // The walls leave a gap of five pixels, at the bottom for odd x / 10 (rows 195 to 199) and
      // at the top for even (rows 0 to 4). The fill has to wind through the whole page.
      for (int x = 10; x < kPageWidth; x += 10)
        canvas->drawLine({x, (x / 10) % 2 ? 0 : 5}, {x, (x / 10) % 2 ? 194 : 199}, 6);
    } else {
      // The five scattered pages have 32, 44, 56, 68 and 80 percent border pixels, from wide open
      // areas to small pockets.
      const int density = 20 + 12 * trial;  // percent of border pixels
      for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
          if (static_cast<int>(next() % 100) < density)
            canvas->fillBox({x, y}, {x, y}, 6);
          else if (next() % 7 == 0)
            canvas->fillBox({x, y}, {x, y}, 3);
    }
    // Copied before the fill, so that the reference and the canvas start from the same page.
    std::vector<std::uint8_t> expected(canvas->pixels().begin(), canvas->pixels().end());
    // Trial 0 starts at the end of the serpentine. If the scatter puts a border pixel at (320,
    // 100), both fills must leave the page alone.
    const int sx = trial == 0 ? 0 : 320;
    const int sy = trial == 0 ? 0 : 100;
    const std::uint8_t paint = trial % 2 ? 6 : 3;  // both the p = b and the p != b fill
    referenceFill(expected, sx, sy, paint, 6);
    canvas->floodFill({sx, sy}, paint, 6);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), canvas->pixels().begin())) << "trial " << trial;
  }
}

// --- Images --------------------------------------------------------------

void drawPattern(Canvas& canvas, int left, int top, int width, int height) {
  // The value changes by 3 per column and 5 per row, modulo 16, so a copy shifted by one pixel
  // differs everywhere. Zeros occur too, which a copy that skipped value 0 would miss.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.fillBox({left + x, top + y}, {left + x, top + y}, (x * 3 + y * 5) % 16);
}

TEST(ImageTest, CaptureAndPlaceRoundTripValueForValue) {
  EXPECT_EQ(ComponentImage::wordsNeeded(46, 21), 254);
  EXPECT_EQ(ComponentImage::wordsNeeded(8, 1), 4);
  // The ninth pixel starts a second byte in each plane: 2 + 2 * 1 * 2 = 6 words, against 4 for
  // width 8.
  EXPECT_EQ(ComponentImage::wordsNeeded(9, 1), 6);
  auto canvas = freshCanvas();
  drawPattern(*canvas, 30, 40, 46, 21);
  // Exactly the 254 words the capture needs, so a limit that is too strict by one would refuse it.
  ComponentImage image(254);
  canvas->captureImage({75, 60}, {30, 40}, image);  // corners in any order
  ASSERT_EQ(image.width(), 46);
  ASSERT_EQ(image.height(), 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 46; ++x) ASSERT_EQ(image.at(x, y), canvas->pixel(30 + x, 40 + y));

  // Placing replaces every covered pixel, zeros included, whatever the palette.
  canvas->setColours(3, 8);
  canvas->fillBox({300, 100}, {400, 150}, 12);
  canvas->placeImage(image, {310.5f, 101.5f});  // -> (310, 102)
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 46; ++x) ASSERT_EQ(canvas->pixel(310 + x, 102 + y), image.at(x, y));
  // Columns 309 and 356 lie just outside the image, which covers 310 to 355, and must keep the
  // box's colour.
  EXPECT_EQ(canvas->pixel(309, 102), 12);
  EXPECT_EQ(canvas->pixel(356, 102), 12);

  ComponentImage again(254);
  canvas->captureImage({310, 102}, {355, 122}, again);
  ASSERT_EQ(again.width(), 46);
  ASSERT_EQ(again.height(), 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 46; ++x) ASSERT_EQ(again.at(x, y), image.at(x, y));
}

TEST(ImageTest, ImagesReachToTheEdgesButNotPast) {
  auto canvas = freshCanvas();
  ComponentImage image(ComponentImage::wordsNeeded(10, 5));
  canvas->fillBox({0, 0}, {9, 4}, 1);
  canvas->captureImage({0, 0}, {9, 4}, image);
  canvas->placeImage(image, {630, 195});
  EXPECT_EQ(canvas->pixel(639, 199), 1);
  canvas->placeImage(image, {0, 0});
  const auto before = canvas->pixels();
  // The image is 10 x 5, so 630 and 195 are the last positions that fit: 631 + 10 = 641 and 196 +
  // 5 = 201 are too far. 631.5 is a tie and rounds to 632.
  for (const Point topLeft : {Point{631, 0}, Point{0, 196}, Point{-1, 0}, Point{0, -1}, Point{631.5f, 0}})
    expectIllegalCall([&] { canvas->placeImage(image, topLeft); });
  EXPECT_EQ(canvas->pixels(), before);
}

TEST(ImageTest, CaptureIsRefusedWhenTooBigOrOffThePage) {
  auto canvas = freshCanvas();
  // One word short of the 254 that a 46 x 21 capture needs. The width of 0 checked below shows
  // that the store was not changed.
  ComponentImage small(253);
  expectIllegalCall([&] { canvas->captureImage({0, 0}, {45, 20}, small); });
  EXPECT_EQ(small.width(), 0);
  // Holds the whole page, 2 + 2 * 200 * 80 = 32002 words, so the refusals below come from the
  // corners and not from the size.
  ComponentImage large(ComponentImage::wordsNeeded(640, 200));
  expectIllegalCall([&] { canvas->captureImage({-1, 0}, {10, 10}, large); });
  expectIllegalCall([&] { canvas->captureImage({0, 0}, {640, 10}, large); });
  expectIllegalCall([&] { canvas->captureImage({0, 0}, {10, 200}, large); });
  canvas->captureImage({639, 199}, {0, 0}, large);
  EXPECT_EQ(large.width(), 640);
  EXPECT_EQ(large.height(), 200);
}

TEST(ImageTest, BackgroundOfOneVanishesOnABlueBackground) {
  auto canvas = freshCanvas();
  canvas->fillBox({0, 0}, {20, 10}, 1);
  canvas->drawLine({2, 5}, {18, 5}, 15);
  ComponentImage image(ComponentImage::wordsNeeded(21, 11));
  canvas->captureImage({0, 0}, {20, 10}, image);
  canvas->clearPage();
  canvas->setColours(14, 1);
  canvas->placeImage(image, {100, 100});
  // Compares what is seen and not what is stored: the image's corner holds value 1 and the page
  // beside it value 0, yet with background 1 both show colour 1.
  const auto shows = [&](int x, int y) { return canvas->palette()[canvas->pixel(x, y)]; };
  EXPECT_EQ(shows(100, 100), shows(99, 100));  // rectangle corner looks like the page
  EXPECT_EQ(shows(105, 105), 15);
  canvas->setColours(14, 8);
  EXPECT_EQ(shows(100, 100), 1);  // on dark grey the blue rectangle shows
  EXPECT_EQ(shows(99, 100), 8);
}

// --- Character cells and scrolling ---------------------------------------

TEST(GlyphTest, OpaqueCellTakesTheGlyphAndClearsTheRest) {
  auto canvas = freshCanvas();
  canvas->fillBox({0, 0}, {639, 199}, 7);
  canvas->drawGlyph(2, 3, 'A', 1, GlyphMode::Opaque);  // cell x 16..23, y 8..15
  const Glyph& bits = glyph('A');
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a glyph row is its leftmost pixel, so x = 0 tests 0x80 and x = 7 tests 0x01.
      const bool ink = bits[static_cast<std::size_t>(y)] & (0x80 >> x);
      EXPECT_EQ(canvas->pixel(16 + x, 8 + y), ink ? 1 : 0);
    }
  // One pixel beyond each side of the cell must still hold the 7 of the box.
  EXPECT_EQ(canvas->pixel(15, 8), 7);
  EXPECT_EQ(canvas->pixel(24, 15), 7);
  EXPECT_EQ(canvas->pixel(16, 7), 7);
  EXPECT_EQ(canvas->pixel(16, 16), 7);
  canvas->drawGlyph(25, 80, ' ', 15, GlyphMode::Opaque);  // the last cell; a space clears it
  for (int y = 192; y < 200; ++y)
    for (int x = 632; x < 640; ++x) EXPECT_EQ(canvas->pixel(x, y), 0);
}

TEST(GlyphTest, ExclusiveOrTouchesOnlyInkAndUndoesItself) {
  auto canvas = freshCanvas();
  // The box covers only the upper half of the cell, so one glyph meets both values: 6 ^ 3 = 5
  // above and 0 ^ 3 = 3 below.
  canvas->fillBox({0, 0}, {7, 3}, 6);
  const auto before = canvas->pixels();
  canvas->drawGlyph(1, 1, 219, 3, GlyphMode::ExclusiveOr);  // full block: every pixel
  EXPECT_EQ(canvas->pixel(0, 0), 6 ^ 3);
  EXPECT_EQ(canvas->pixel(7, 7), 3);
  EXPECT_EQ(canvas->pixel(8, 0), 0);
  canvas->drawGlyph(1, 1, 219, 3, GlyphMode::ExclusiveOr);
  EXPECT_EQ(canvas->pixels(), before);
  canvas->drawGlyph(1, 1, 220, 15, GlyphMode::ExclusiveOr);  // lower half only
  // Code 220 has no ink in its upper rows, so (0, 0) keeps 6, while (0, 4) becomes 0 ^ 15 = 15.
  EXPECT_EQ(canvas->pixel(0, 0), 6);
  EXPECT_EQ(canvas->pixel(0, 4), 15);
}

TEST(GlyphTest, CellsOutsideTheGridAreRefused) {
  auto canvas = freshCanvas();
  // One step past each end of the grid. Column 81 is a valid cursor position, the line-full state,
  // but not a cell that can be drawn.
  for (const auto& cell : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}})
    expectIllegalCall([&] { canvas->drawGlyph(cell.first, cell.second, 'A', 15, GlyphMode::Opaque); });
  EXPECT_TRUE(lit(*canvas).empty());
}

TEST(ScrollTest, TextRowsMoveUpAndRowTwentyFiveStays) {
  auto canvas = freshCanvas();
  // Row r is filled with r % 16, so neighbouring rows differ and a shift by the wrong number of
  // rows shows. Row 16 is filled with 0 and row 25 with 9.
  for (int row = 1; row <= 25; ++row) canvas->fillBox({0, 8 * (row - 1)}, {639, 8 * row - 1}, row % 16);
  canvas->fillBox({3, 9}, {3, 9}, 15);  // a marker in row 2 at (3, 9)
  canvas->scrollTextArea();
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(canvas->pixel(100, 8 * (row - 1) + 4), (row + 1) % 16) << "row " << row;
  // Pixel rows 184 to 191 are text row 24, which is cleared; rows 192 to 199 are row 25, which the
  // scroll leaves out.
  for (int y = 184; y < 192; ++y) EXPECT_EQ(canvas->pixel(639, y), 0);
  for (int y = 192; y < 200; ++y) EXPECT_EQ(canvas->pixel(0, y), 25 % 16);
  // The marker was at y = 9 and has moved up by the 8 pixels of a text row. Its neighbour holds 2,
  // the fill of the old row 2.
  EXPECT_EQ(canvas->pixel(3, 1), 15);
  EXPECT_EQ(canvas->pixel(4, 1), 2);
}

}  // namespace
}  // namespace sarvelina

namespace sarvelina {
namespace {

// Boxes one over another, each painted as a reference pixel by pixel: the
// page's late writes (the clear, the box under the next) must never show.
TEST(CanvasBoxesTest, BoxesOverBoxesLookAsIfPaintedInOrder) {
  struct BoxCase {
    int x1, y1, x2, y2, colour;
  };
  const std::vector<std::vector<BoxCase>> cases = {
      {{50, 20, 600, 190, 8}, {40, 10, 590, 185, 7}},  // the panel over its shadow
      {{10, 10, 100, 100, 3}, {20, 20, 30, 30, 4}},    // inside
      {{20, 20, 30, 30, 4}, {10, 10, 100, 100, 3}},    // covering
      {{0, 0, 50, 50, 2}, {200, 100, 300, 150, 5}},    // apart
      // rows, a column, the whole page, a dot
      {{0, 5, 639, 9, 6}, {100, 0, 120, 199, 9}, {0, 0, 639, 199, 1}, {3, 3, 3, 3, 2}},
      {{-20, -20, 700, 50, 12}, {600, 40, 800, 300, 13}},  // cut by the edges
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    Canvas canvas;
    std::vector<std::uint8_t> expected(kPageWidth * kPageHeight, 0);
    // The canvas is not read between the boxes, so its deferred writes pile up and are settled
    // only by the comparison after the loop.
    for (const BoxCase& box : cases[c]) {
      canvas.fillBox({box.x1, box.y1}, {box.x2, box.y2}, box.colour);
      for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
          // The loops visit only pixels on the page, so boxes that run over the edges are clipped
          // here without any clipping arithmetic.
          const bool inside = x >= std::min(box.x1, box.x2) && x <= std::max(box.x1, box.x2) &&
                              y >= std::min(box.y1, box.y2) && y <= std::max(box.y1, box.y2);
          if (inside) expected[static_cast<std::size_t>(y * kPageWidth + x)] = static_cast<std::uint8_t>(box.colour);
        }
      }
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), canvas.pixels().begin())) << "case " << c;
  }
}

// A fill looks at the page as the boxes before it left it.
TEST(CanvasBoxesTest, FillAfterABoxSeesTheBox) {
  Canvas canvas;
  canvas.fillBox({0, 0}, {639, 199}, 1);
  canvas.fillBox({100, 50}, {200, 150}, 2);  // an island the fill must go round
  // Paint and border are both 1, so the fill spreads over the island's 2 and stops at the 1 around
  // it. If the island had not been written yet, the seed would stand on the border.
  canvas.floodFill({150, 100}, 1, 1);        // seed inside the island: not blue, so it fills there
  EXPECT_EQ(canvas.pixel(150, 100), 1);
  Canvas other;
  other.fillBox({100, 50}, {200, 150}, 3);
  // The box must be on the page before the fill looks at it, or the fill would run through the
  // area it covers and leave 4 at (150, 100).
  other.floodFill({5, 5}, 4, 3);  // bounded by the box
  EXPECT_EQ(other.pixel(5, 5), 4);
  EXPECT_EQ(other.pixel(150, 100), 3);
}

// The page defers its one-colour write (and its last box) until it is read
// or drawn on. Every pair of drawings, after a whole-page fill, must leave
// the same pixels and text as on a page read (so flushed) after each step.
TEST(CanvasDeferredWriteTest, DrawingOnAPageDeferringItsWriteMatchesAFlushedPage) {
  auto source = freshCanvas();
  source->drawCircle({20, 10}, 15, 6);
  source->drawLine({0, 0}, {39, 19}, 9);
  ComponentImage image(ComponentImage::wordsNeeded(40, 20));
  source->captureImage({0, 0}, {39, 19}, image);

  using Step = std::function<void(Canvas&)>;
  // These twelve steps make 144 ordered pairs, a step followed by itself included. They reach the
  // page in different ways: cached rows, single cells, areas, deferred boxes, fills and the
  // scroll.
  const std::vector<std::pair<const char*, Step>> steps = {
      {"opaque row", [](Canvas& c) { c.drawGlyphs(3, 5, "Resistencia de carga", 14, GlyphMode::Opaque); }},
      {"whole row", [](Canvas& c) { c.drawGlyphs(2, 1, std::string(80, 'M'), 2, GlyphMode::Opaque); }},
      {"row end", [](Canvas& c) { c.drawGlyphs(25, 70, "0123456789", 3, GlyphMode::Opaque); }},
      {"xor cell", [](Canvas& c) { c.drawGlyph(3, 9, 219, 7, GlyphMode::ExclusiveOr); }},
      {"slope",
       [](Canvas& c) {
         c.drawLine({-10, 5}, {650, 190}, 12);
       }},
      {"level",
       [](Canvas& c) {
         c.drawLine({30, 100}, {300, 100}, 4);
       }},
      {"circle",
       [](Canvas& c) {
         c.drawCircle({320, 60}, 90, 11);
       }},
      {"image",
       [&](Canvas& c) {
         c.placeImage(image, Point{100, 20});
       }},
      {"image at the corner",
       [&](Canvas& c) {
         // The 40 x 20 image ends exactly at the last column and row: 600 + 40 = 640 and 180 + 20
         // = 200.
         c.placeImage(image, Point{600, 180});
       }},
      {"box",
       [](Canvas& c) {
         c.fillBox({50, 30}, {200, 70}, 8);
       }},
      {"fill",
       [](Canvas& c) {
         // The border 12 is the colour of the sloping line. After that step the fill stays above
         // the line; had the line not been written, it would cover the page.
         c.floodFill({600, 10}, 13, 12);
       }},
      {"scroll", [](Canvas& c) { c.scrollTextArea(); }},
  };
  for (const auto& [firstName, first] : steps) {
    for (const auto& [secondName, second] : steps) {
      auto deferred = freshCanvas();
      auto settled = freshCanvas();
      // Both pages start as one deferred value, 5 and not 0, so a band flushed with the wrong
      // value shows.
      for (Canvas* c : {deferred.get(), settled.get()}) c->fillBox({0, 0}, {639, 199}, 5);
      first(*deferred);
      second(*deferred);
      (void)settled->pixels();
      first(*settled);
      (void)settled->pixels();
      second(*settled);
      // This comparison is the first read of the deferred page, so both of its steps ran on
      // whatever was still held back.
      EXPECT_TRUE(deferred->pixels() == settled->pixels()) << firstName << " then " << secondName;
      EXPECT_EQ(deferred->textRows(), settled->textRows()) << firstName << " then " << secondName;
    }
  }
}

}  // namespace
}  // namespace sarvelina
