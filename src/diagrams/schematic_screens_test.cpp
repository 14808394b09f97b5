/*
 * Runs the schematic screens on a started program and compares the finished page, pixel by pixel,
 * with one built from the same component images and from label texts written out by hand. The
 * parametrised test takes its cases from kCases and also checks palette, foreground, cursor and
 * stop line; the tests on SchematicDetail look mostly at single pixels. Text positions convert to
 * pixels by cells of 8 by 8: row 20 is y 152-159 and column 26 is x 200-207.
 */
#include "diagrams/schematic_screens.h"

#include <gtest/gtest.h>

#include "present/text.h"
#include "testing/expected_schematics.h"
#include "testing/started_program.h"

namespace sarvelina {
namespace {

using expected::Page;

// One run of a screen: setValues changes the circuit values before the screen draws, and expect
// builds the page to compare with. These are plain function pointers, so the lambdas in the table
// must capture nothing.
struct ScreenCase {
  const char* name;
  void (*screen)(Application&);
  void (*setValues)(CircuitValues&);
  Page (*expect)(const ComponentImages&);
  int stopLine;
  TextCursor cursorAfter;
};

void keepDefaults(CircuitValues&) {}

// Numbers are rounded to seven digits, with a blank or minus in front and a blank behind. The
// values cover both forms: .0000123 stays as it is, while .01234567, with eight places after the
// point, and 12345678, with eight before it, turn to exponent form.
const ScreenCase kCases[] = {
    {"CompleteDefaults", CompleteCircuitScreen, keepDefaults, expected::defaultCompleteCircuit, 1, {6, 1}},
    {"CompleteLongAndNegative",
     CompleteCircuitScreen,
     [](CircuitValues& v) {
       v.VS = 0.00000015f;
       v.R1 = 1.0f / 3.0f;
       v.RC = -1234.5678f;
       v.R2 = 4545.4545f;
       v.RE = -300;
       v.RL = 100000;
       v.HFE = 0;
       v.VCC = 12345678;
       v.C1 = 0.01234567f;
       v.C2 = 10000000;
     },
     [](const ComponentImages& images) {
       // The source's label is passed apart from the others: the screen prints it between the
       // circle and the source's leads, and the rest after all the wires. "VCC:" ends at column
       // 72, and the 14 characters of its number do not fit in the 8 columns left, so they move to
       // row 15. The cursor still ends on row 6, as the banner comes last.
       return expected::completeCircuit(images, {19, 5, "VS: 1.5E-07 "},
                                        {{8, 22, "R1: .3333333 "},
                                         {8, 40, "RC:-1234.568 "},
                                         {20, 22, "R2: 4545.455 "},
                                         {20, 40, "RE:-300 "},
                                         {20, 49, "RL: 100000 "},
                                         {12, 28, "HFE: 0 "},
                                         {14, 69, "VCC:"},
                                         {15, 1, " 1.234568E+07 "},
                                         {13, 10, "C1: 1.234567E-02 "},
                                         {12, 44, "C2: 1E+07 "}});
     },
     1,
     {6, 1}},
    {"DcDefaults", DcCircuitScreen, keepDefaults, expected::defaultDcCircuit, 110, {15, 1}},
    {"DcLongAndNegative",
     DcCircuitScreen,
     [](CircuitValues& v) {
       v.R1 = 12345678;  // its item reaches column 38 and cuts the collector wire
       v.RC = 2.0f / 3.0f;
       v.R2 = 0.0000123f;
       v.RE = -0.025f;
       v.HFE = 150;
       // The nearest float is about 9.9999993E-04, so seven digits give 9.999999E-04 and not .001.
       // At 14 characters it moves to row 15, and the cursor ends on row 16.
       v.VCC = -0.00099999997f;
     },
     [](const ComponentImages& images) {
       return expected::dcCircuit(images, {{8, 22, "R1: 1.234568E+07 "},
                                           {8, 40, "RC: .6666667 "},
                                           {20, 22, "R2: .0000123 "},
                                           {20, 40, "RE:-.025 "},
                                           {12, 28, "HFE: 150 "},
                                           {14, 69, "VCC:"},
                                           {15, 1, "-9.999999E-04 "}});
     },
     110,
     {16, 1}},
    {"DcSupplyFillsItsRowExactly",
     DcCircuitScreen,
     [](CircuitValues& v) { v.VCC = 123456; },
     [](const ComponentImages& images) {
       // The supply's item with its last blank is 12 characters, columns 69 to 80. It fits to the
       // last column, and the cursor goes to row 15 and not one further.
       return expected::dcCircuit(images, {{8, 22, "R1: 50000 "},
                                           {8, 40, "RC: 5000 "},
                                           {20, 22, "R2: 5000 "},
                                           {20, 40, "RE: 300 "},
                                           {12, 28, "HFE: 200 "},
                                           {14, 69, "VCC: 123456 "}});
     },
     110,
     {15, 1}},
    {"AcDefaults", AcCircuitScreen, keepDefaults, expected::defaultAcCircuit, 120, {13, 1}},
    {"AcLongAndNegative",
     AcCircuitScreen,
     [](CircuitValues& v) {
       v.VS = -0.025f;
       v.R1 = 12345678;  // runs under the R2 label, which is printed later
       v.RC = 2.0f / 3.0f;
       v.RL = 1.0f / 3.0f;  // its label covers the end of the RC item
       v.HFE = 150;
     },
     [](const ComponentImages& images) {
       return expected::acCircuit(images, {19, 5, "VS:-.025 "},
                                  {{20, 16, "R1: 1.234568E+07 "},
                                   {20, 48, "RC: .6666667 "},
                                   {20, 28, "R2: 5000 "},
                                   {20, 59, "RL: .3333333 "},
                                   {12, 28, "hfe: 150 "}});
     },
     120,
     {13, 1}},
    {"AcWideR1CutsIntoR2",
     AcCircuitScreen,
     [](CircuitValues& v) { v.R1 = 100000; },
     [](const ComponentImages& images) {
       return expected::acCircuit(images, {19, 5, "VS: .025 "},
                                  {{20, 16, "R1: 100000 "},
                                   {20, 48, "RC: 5000 "},
                                   {20, 28, "R2: 5000 "},
                                   {20, 59, "RL: 5000 "},
                                   {12, 28, "hfe: 200 "}});
     },
     120,
     {13, 1}},
};

class SchematicScreen : public StartedProgramOn<::testing::TestWithParam<ScreenCase>> {};

// Each screen starts afresh: whatever the previous one left (pixels, colours,
// cursor) must not show through.
void leaveClutter(Canvas& canvas) {
  canvas.fillBox({0, 0}, {639, 199}, 5);
  canvas.setColours(3, 4);
  locate(canvas, 23, 70);
}

TEST_P(SchematicScreen, DrawsItsPageAndLeavesItsColoursAndCursor) {
  const ScreenCase& c = GetParam();
  leaveClutter(canvas);
  c.setValues(app.values);
  c.screen(app);

  EXPECT_EQ(expected::differences(canvas.pixels(), c.expect(app.images)), "");
  // Pixels hold colour numbers, so the comparison above cannot see a wrong palette. Background 1
  // is held in entry 0; the other entries keep their own numbers.
  EXPECT_EQ(canvas.palette()[0], 1);
  for (int v = 1; v < 16; ++v) EXPECT_EQ(canvas.palette()[static_cast<std::size_t>(v)], v);
  EXPECT_EQ(canvas.foreground(), 11);
  EXPECT_EQ(canvas.cursor().row, c.cursorAfter.row);
  EXPECT_EQ(canvas.cursor().column, c.cursorAfter.column);
  EXPECT_EQ(app.terminal.stopLine, c.stopLine);
}

// googletest allows only letters, digits and underscores in these names and needs them to be
// unique.
INSTANTIATE_TEST_SUITE_P(Screens, SchematicScreen, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

class SchematicDetail : public StartedProgram {};

// The details a reader of the schematics notices, checked on their own so a
// failure names them.
TEST_F(SchematicDetail, SourceLabelCutsTheCircleAndItsLeadsStopAtTheBand) {
  for (void (*screen)(Application&) : {CompleteCircuitScreen, AcCircuitScreen}) {
    screen(app);
    EXPECT_EQ(canvas.pixel(78, 139), 15);  // top of the circle
    EXPECT_EQ(canvas.pixel(78, 155), 15);  // bottom, where the lower lead starts
    EXPECT_EQ(canvas.pixel(58, 147), 0);   // both sides blanked by the label cells
    EXPECT_EQ(canvas.pixel(98, 147), 0);
    EXPECT_EQ(canvas.pixel(78, 138), 15);  // upper lead ends just above the circle
    EXPECT_EQ(canvas.pixel(78, 137), 15);
    // The default source label with its blanks is 9 characters from column 5 on row 19, which is x
    // 32-103, y 144-151. Its ink is 7 or 11, so no white pixel may be left in that band.
    for (int y = 144; y <= 151; ++y)
      for (int x = 32; x <= 103; ++x) EXPECT_NE(canvas.pixel(x, y), 15) << x << "," << y;
  }
}

// The page comparisons take the label cells from the font; this makes sure
// the labels really are inked, in the colour each screen prints them in.
TEST_F(SchematicDetail, LabelsAreInkedInTheirScreensColour) {
  struct Case {
    void (*screen)(Application&);
    int colour;
  };
  // The complete circuit prints its labels before the banner, in its own 7; the other two print
  // them after it, in the 11 the banner leaves.
  for (const Case& c : {Case{CompleteCircuitScreen, 7}, Case{DcCircuitScreen, 11}, Case{AcCircuitScreen, 11}}) {
    c.screen(app);
    int ink = 0;
    for (int y = 96; y < kPageHeight; ++y)  // below the banner
      for (int x = 0; x < kPageWidth; ++x) ink += canvas.pixel(x, y) == c.colour;
    EXPECT_GT(ink, 0);
  }
}

TEST_F(SchematicDetail, AcBaseWireStopsOnePixelShortOfTheSourceLead) {
  AcCircuitScreen(app);
  EXPECT_EQ(canvas.pixel(78, 110), 15);
  EXPECT_EQ(canvas.pixel(79, 110), 0);
  EXPECT_EQ(canvas.pixel(80, 110), 15);
}

TEST_F(SchematicDetail, LongValuesEraseWhatTheirCellsCover) {
  app.values.R1 = 12345678;
  DcCircuitScreen(app);
  // The R1 item takes 17 columns, 22 to 38; column 38 is x 296-303, across the wire at x 300, and
  // row 8 is y 56-63.
  for (int y = 56; y <= 63; ++y) EXPECT_EQ(canvas.pixel(300, y), 0) << y;  // collector wire cut on row 8
  EXPECT_EQ(canvas.pixel(300, 55), 15);
  EXPECT_EQ(canvas.pixel(300, 64), 15);

  app.values.R1 = 100000;
  AcCircuitScreen(app);
  // The R1 item now ends on column 26, x 200-207, and the R2 image starts at x 200. The default
  // 50000 is one digit shorter and ends on column 25, clear of it.
  EXPECT_EQ(canvas.pixel(200, 157), 0);  // left of the R2 block, under the item's last space
  EXPECT_EQ(canvas.pixel(207, 157), 0);
  EXPECT_EQ(canvas.pixel(208, 157), 15);  // the rest of the block stays
  EXPECT_EQ(canvas.pixel(205, 151), 15);  // its lead above row 20
}

TEST_F(SchematicDetail, AChangedValueShowsOnTheNextVisit) {
  DcCircuitScreen(app);
  app.values.HFE = 150;
  DcCircuitScreen(app);
  // The list names the field to read, not a number, and starts by clearing the page, so the second
  // drawing shows 150 with nothing of the earlier 200 left.
  EXPECT_EQ(expected::differences(canvas.pixels(), expected::dcCircuit(app.images, {{8, 22, "R1: 50000 "},
                                                                                    {8, 40, "RC: 5000 "},
                                                                                    {20, 22, "R2: 5000 "},
                                                                                    {20, 40, "RE: 300 "},
                                                                                    {12, 28, "HFE: 150 "},
                                                                                    {14, 69, "VCC: 12 "}})),
            "");
}

TEST_F(SchematicDetail, NoScreenMovesTheSharedPlacements) {
  // This screen puts its resistors at points of its own; had it moved the shared placements, the
  // complete circuit drawn next would differ.
  AcCircuitScreen(app);
  CompleteCircuitScreen(app);
  EXPECT_EQ(expected::differences(canvas.pixels(), expected::defaultCompleteCircuit(app.images)), "");
}

}  // namespace
}  // namespace sarvelina
