/*
 * Pins how the 640 x 200 page is scaled into a window. Two tables check the 4:3 placement and the
 * first window size, a walk over the 480 shown rows checks the row sampling, and a small drawn
 * page checks the palette. All but the last are plain arithmetic and need no Canvas.
 */
#include "backends/shared/page_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/canvas.h"

namespace sarvelina {

// GoogleTest finds PrintTo through the namespace of its argument, so both overloads stand outside
// the unnamed namespace. A failure then reads like 160,0 1280x960.
void PrintTo(const ViewRect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

namespace {

TEST(PageView, ThePageKeepsItsShapeInAnyWindow) {
  struct Case {
    int w, h;
    ViewRect view;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},
      {640, 480, {0, 0, 640, 480}},
      {1600, 960, {160, 0, 1280, 960}},   // wider: bars left and right
      {1280, 1200, {0, 120, 1280, 960}},  // taller: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},
      {1001, 700, {34, 0, 933, 700}},  // 933.3 wide, rounded; the odd pixel goes right
      {0, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(pageViewport(c.w, c.h), c.view) << c.w << " x " << c.h;
}

TEST(PageView, TheFirstWindowFitsTheDesktop) {
  struct Case {
    int usableW, usableH;
    WindowSize size;
  };
  // A height loses 48 rows to the frame before sizes are tried: 768 leaves 720, just enough for
  // 960 x 720, while 740 leaves 692 and drops to 800 x 600. For 500 x 400, 352 rows remain and 352
  // * 4 / 3 rounds to 469.
  const Case cases[] = {
      {0, 0, {1280, 960}},  // unknown desktop
      {1920, 1080, {1280, 960}}, {2560, 1440, {1280, 960}}, {1280, 1024, {1280, 960}},
      {1366, 768, {960, 720}},   {1366, 740, {800, 600}},                            // the same screen with a panel
      {1024, 768, {960, 720}},   {800, 600, {640, 480}},    {500, 400, {469, 352}},  // smaller than the page's own
                                                                                     // size: whatever fits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(defaultWindowSize(c.usableW, c.usableH), c.size) << c.usableW << " x " << c.usableH;
  }
}

// 480 shown rows over 200 page rows is 2.4 each, so repeats must mix: rows 0 and 1 of the picture
// show page row 0, rows 2 to 4 show page row 1.
TEST(PageView, ShownRowsRepeatEachPageRowTwoOrThreeTimesInOrder) {
  std::vector<int> repeats(kPageHeight, 0);
  int previous = 0;
  for (int y = 0; y < kShownHeight; ++y) {
    const int row = pageRowAt(y, kShownHeight);
    // ASSERT rather than EXPECT, because row indexes repeats below: a negative row ends the test
    // first.
    ASSERT_GE(row, previous);
    ASSERT_LE(row, previous + 1);
    ++repeats[static_cast<std::size_t>(row)];
    previous = row;
  }
  for (int row = 0; row < kPageHeight; ++row) {
    EXPECT_TRUE(repeats[static_cast<std::size_t>(row)] == 2 || repeats[static_cast<std::size_t>(row)] == 3) << row;
  }
  EXPECT_EQ(pageRowAt(0, kShownHeight), 0);
  EXPECT_EQ(pageRowAt(kShownHeight - 1, kShownHeight), kPageHeight - 1);
}

TEST(PageView, ColoursAreShownThroughThePalette) {
  Canvas page;
  page.setGraphicsMode();
  page.fillBox({0, 0}, {0, 0}, 15);
  page.fillBox({1, 0}, {1, 0}, 1);
  page.setColours(14, 1);  // value 0 now shows blue, like value 1
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(kPageWidth) * kPageHeight);
  pageToArgb(page, argb);
  EXPECT_EQ(argb[0], 0xFFFFFFFFu);
  EXPECT_EQ(argb[1], 0xFF0000AAu);
  EXPECT_EQ(argb[2], 0xFF0000AAu);
  EXPECT_EQ(argb.back(), 0xFF0000AAu);
  // Ten entries against the 128000 pixels of a page: the size is checked before anything is
  // written.
  std::vector<std::uint32_t> tooSmall(10);
  EXPECT_THROW(pageToArgb(page, tooSmall), std::invalid_argument);
}

}  // namespace
}  // namespace sarvelina
