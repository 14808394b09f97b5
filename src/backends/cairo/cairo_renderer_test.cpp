// The renderer puts a scene's items where the scene says, read back through libpng.
#include "backends/cairo/cairo_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/rgb_png.h"

namespace sarvelina {
namespace {

// One small sample scene feeds both tests. The PNG is decoded back to RGB and probed at single
// points, while the PDF is only searched as raw bytes for its header and page count.
RgbPicture decode(const std::string& bytes) { return decodeRgbPng(bytes); }

plot::Scene sample() {
  plot::Scene scene;
  scene.width = 300;
  scene.height = 200;
  // Goes in first because later items paint over earlier ones; added last, this white sheet would
  // hide the dot.
  plot::Path back;
  back.points = {{0, 0}, {300, 0}, {300, 200}, {0, 200}};
  back.closed = true;
  back.fill = plot::Colour{1, 1, 1};
  scene.items.emplace_back(std::move(back));
  plot::Circle dot;
  dot.centre = {100, 50};
  dot.radius = 10;
  dot.fill = plot::Colour{1, 0, 0};
  scene.items.emplace_back(std::move(dot));
  plot::Image page;
  page.place = {200, 100, 40, 40};
  page.width = 2;
  page.height = 2;
  // Row by row, so each of the 2 by 2 pixels fills a 20 by 20 block: (235, 105) falls in column 1,
  // row 0, index 1.
  page.indices = {0, 1, 1, 0};
  page.palette[0] = 0x000000;
  page.palette[1] = 0x0000AA;
  scene.items.emplace_back(std::move(page));
  plot::Text words;
  words.at = {10, 190};
  words.text = "región estática";
  scene.items.emplace_back(std::move(words));
  return scene;
}

TEST(CairoRenderer, PngHoldsTheItemsWhereTheSceneHasThem) {
  const RgbPicture png = decode(renderPng(sample()));
  ASSERT_EQ(png.width, 300);
  ASSERT_EQ(png.height, 200);
  EXPECT_EQ(png.at(100, 50), 0xFF0000u);
  // 50 from the dot's centre, well past its radius of 10, so no anti-aliased edge tints the white.
  EXPECT_EQ(png.at(150, 50), 0xFFFFFFu);
  EXPECT_EQ(png.at(205, 105), 0x000000u);  // the image's pixels stay blocks
  EXPECT_EQ(png.at(235, 105), 0x0000AAu);
  EXPECT_EQ(png.at(205, 135), 0x0000AAu);
}

TEST(CairoRenderer, PdfHasAPageForEachScene) {
  const std::vector<plot::Scene> pages = {sample(), sample()};
  const std::string pdf = renderPdf(pages);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
}

}  // namespace
}  // namespace sarvelina
