/*
 * Checks what start-up leaves behind: parameter slots, graph scales, and the size and pixels of
 * the captured images. The fixture has already run startUp before a test body begins; only the
 * last test calls it again, to show what a second run resets and what it keeps. Image pixels are
 * read in coordinates relative to the capture corner.
 */
#include "application/startup.h"

#include <gtest/gtest.h>

#include "testing/started_program.h"

namespace sarvelina {
namespace {

class StartUp : public StartedProgram {};

TEST_F(StartUp, FillsSlotsInFileOrder) {
  // Slots 14 and 15 are zero from the array's own initialisation, not from startUp, which leaves
  // them alone.
  const ParameterArray expected = {0, 50000, 5000, 5000, 300, 5000, 12, 0.025f, 0.7f, 200, 47, 47, 600, 100, 0, 0};
  EXPECT_EQ(app.parameters, expected);
  // With these scales 12 V lies 12 * 20 = 240 columns right of the graph's origin, and 0.4 mA lies
  // 0.0004 * 25000 = 10 rows above it.
  EXPECT_EQ(app.scales.CurrentScale, 25000.0f);
  EXPECT_EQ(app.scales.VoltageScale, 20.0f);
}

TEST_F(StartUp, ImagesHaveTheirRectanglesSizes) {
  struct Case {
    const ComponentImage& image;
    int width, height;
  };
  const Case cases[] = {
      {app.images.TransistorImage, 46, 21},
      {app.images.ResistorImage, 11, 21},
      {app.images.CapacitorImage, 26, 11},
      {app.images.SupplyImage, 41, 26},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.image.width(), c.width);
    EXPECT_EQ(c.image.height(), c.height);
  }
}

TEST_F(StartUp, ImagesAreWhiteStrokesOnValueOne) {
  for (const ComponentImage* image :
       {&app.images.TransistorImage, &app.images.ResistorImage, &app.images.CapacitorImage, &app.images.SupplyImage}) {
    // The value check alone would pass an image of plain background, so the stroke pixels are
    // counted as well.
    int strokes = 0;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x) {
        const int v = image->at(x, y);
        ASSERT_TRUE(v == 1 || v == 15) << "value " << v << " at " << x << "," << y;
        strokes += v == 15;
      }
    EXPECT_GT(strokes, 0);
  }
}

TEST_F(StartUp, ResistorPlacedAtR1SetsItsWholeRectangle) {
  // Wipes the symbols and the fill left by start-up, so a pixel outside the placed image reads 0
  // while the image's own background reads 1.
  canvas.clearPage();
  canvas.placeImage(app.images.ResistorImage, app.placement.R1);
  for (int y = 50; y <= 70; ++y)
    for (int x = 150; x <= 160; ++x) {
      const bool block = y >= 55 && y <= 65;
      const bool lead = x == 155;
      EXPECT_EQ(canvas.pixel(x, y), (block || lead) ? 15 : 1) << x << "," << y;
    }
  EXPECT_EQ(canvas.pixel(149, 60), 0);
  EXPECT_EQ(canvas.pixel(161, 60), 0);
}

// Every stroke of the transistor reaches both of its ends, in the image's
// own coordinates (the page's less the capture corner, (5, 20)).
TEST_F(StartUp, TransistorStrokesReachTheirEnds) {
  const ComponentImage& transistor = app.images.TransistorImage;
  struct End {
    int x, y;
  };
  // Each entry is the page coordinate less (5, 20): the base bar's top (25, 22) becomes (20, 2),
  // and the circle's top (30, 22) becomes (25, 2).
  const End strokeEnds[] = {
      {20, 2},  {20, 18},                     // base bar
      {23, 10}, {37, 5},                      // collector lead
      {23, 10}, {37, 15},                     // emitter lead
      {34, 12}, {37, 15},                     // arrowhead
      {30, 15}, {34, 15},                     // arrowhead
      {5, 10},  {25, 10},                     // base lead
      {5, 10},  {45, 10}, {25, 2}, {25, 18},  // the circle's left, right, top and bottom
  };
  for (const End& end : strokeEnds) EXPECT_EQ(transistor.at(end.x, end.y), 15) << end.x << "," << end.y;
  for (int x = 5; x <= 25; ++x) EXPECT_EQ(transistor.at(x, 10), 15) << x;  // the base lead's whole row
  // Besides the four corners, (4, 10) and (25, 1) lie one pixel outside the circle's left and top
  // ends, so a larger circle would fail here.
  for (const End& corner : {End{0, 0}, End{45, 0}, End{0, 20}, End{45, 20}, End{4, 10}, End{25, 1}})
    EXPECT_EQ(transistor.at(corner.x, corner.y), 1) << corner.x << "," << corner.y;
}

TEST_F(StartUp, CapacitorAndSupplyStrokes) {
  const ComponentImage& capacitor = app.images.CapacitorImage;
  // Leads at the middle row, plates at relative columns 10 and 15.
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(capacitor.at(x, 5), 15);
  // The gap between the plates, page columns 61 to 64, must stay background.
  for (int x = 11; x <= 14; ++x) EXPECT_EQ(capacitor.at(x, 5), 1);
  for (int y = 0; y <= 10; ++y) {
    EXPECT_EQ(capacitor.at(10, y), 15);
    EXPECT_EQ(capacitor.at(15, y), 15);
  }
  const ComponentImage& supply = app.images.SupplyImage;
  for (int x = 0; x <= 40; ++x) EXPECT_EQ(supply.at(x, 10), 15);   // long plate
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(supply.at(x, 14), 15);  // short plate
  // The short plate starts at page column 90, which is 90 - 80 = 10 here, so column 9 is still
  // background.
  EXPECT_EQ(supply.at(9, 14), 1);
  // Down the middle column, the upper lead ends on the long plate at row 10 and the lower one
  // starts on the short plate at row 14.
  for (int y = 0; y <= 25; ++y) EXPECT_EQ(supply.at(20, y), (y >= 11 && y <= 13) ? 1 : 15);
}

TEST_F(StartUp, RunningAgainGivesTheSameImagesAndKeepsSlotsFourteenAndFifteen) {
  // A copy, not a reference as in the tests above: startUp captures into the same image object,
  // which would otherwise be compared with itself.
  const ComponentImage before = app.images.TransistorImage;
  app.values.R1 = 1;
  // Nonzero markers, so that a second run clearing these slots would show.
  app.parameters[14] = 7;
  app.parameters[15] = 8;
  startUp(app);
  EXPECT_EQ(app.values.R1, 50000);
  EXPECT_EQ(app.parameters[1], 50000);
  EXPECT_EQ(app.parameters[14], 7);
  EXPECT_EQ(app.parameters[15], 8);
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) EXPECT_EQ(app.images.TransistorImage.at(x, y), before.at(x, y));
}

}  // namespace
}  // namespace sarvelina
