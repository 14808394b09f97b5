#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analysis/analysis_screens.h"
#include "circuit/exact_arithmetic.h"
#include "circuit/operating_point.h"
#include "errors/runtime_error.h"
#include "testing/expected_pages.h"
#include "testing/started_program.h"

namespace sarvelina {
namespace {

class LoadLineScreenTest : public StartedProgram {
 protected:
  expected::GraphValues printedValues() const {
    CircuitValues values = app.values;
    OperatingPoint point = computeOperatingPoint(values);
    computeStaticLine(values, point);
    return {values.VCC, point.VCEQ, point.vce, point.ic, point.ICSAT, point.ICQ};
  }
};

TEST_F(LoadLineScreenTest, DefaultCircuitReadsAsPublished) {
  const Canvas before = canvas;
  LoadLineScreen(app);
  EXPECT_TRUE(
      expected::samePage(canvas, expected::loadLinePage(before, {113, 360, 84, 292, 232, 140}, printedValues())));
  // The numbers, each item with its leading space and the blank after it.
  EXPECT_EQ(pageRow(canvas, 23).substr(19, 15), "VCEQ: 5.580281 ");
  EXPECT_EQ(pageRow(canvas, 23).substr(34, 17), "Y=0 RCD: 8.60845 ");
  EXPECT_EQ(pageRow(canvas, 23).substr(54, 8), "VCC: 12 ");
  EXPECT_EQ(pageRow(canvas, 6).substr(0, 13), " 3.44338E-03 ");
  EXPECT_EQ(pageRow(canvas, 11).substr(0, 14), " 2.264151E-03 ");
  EXPECT_EQ(pageRow(canvas, 16).substr(0, 14), " 1.211268E-03 ");
  // The line ends and the mark's centre.
  EXPECT_EQ(canvas.pixel(120, 113), 14);
  EXPECT_EQ(canvas.pixel(360, 170), 14);
  EXPECT_EQ(canvas.pixel(120, 84), 10);
  EXPECT_EQ(canvas.pixel(292, 170), 10);
  EXPECT_EQ(canvas.pixel(232, 140), 4);
  // Light red text on a background that shows the panel's dark grey.
  EXPECT_EQ(canvas.foreground(), 12);
  EXPECT_EQ(canvas.palette()[0], 8);
  EXPECT_EQ(app.terminal.stopLine, 130);
}

struct GraphCase {
  std::string name;
  std::function<void(CircuitValues&)> change;
  expected::GraphEnds ends;
};

// Lines and marks that leave the panel or the page are drawn as far as the
// page goes; nothing is moved to keep them on the graph.
TEST_F(LoadLineScreenTest, OtherCircuitsMapAndClipAsTheyCome) {
  const GraphCase cases[] = {
      {"supply beyond the page's right edge, bias saturated",
       [](CircuitValues& v) { v.VCC = 30; },
       {28, 720, 46, 368, 54, 13}},
      {"currents above the page top",
       [](CircuitValues& v) {
         v.RC = 1000;
         v.RE = 100;
       },
       {-103, 360, -165, 343, 290, 90}},
      {"negative VCEQ: the mark left of the current axis",
       [](CircuitValues& v) { v.R1 = 35000; },
       {113, 360, 120, 221, 97, 108}},
      {"negative ICQ: the mark below the voltage axis",
       [](CircuitValues& v) { v.R2 = 2000; },
       {113, 360, 28, 403, 442, 189}},
      // X(VCC) = 362.5 exactly: the even pixel.
      {"halfway column", [](CircuitValues& v) { v.VCC = 12.125f; }, {113, 362, 84, 293, 230, 139}},
      // X(VCC) is 288.5000038 in extended precision; stored as the Single
      // 288.5 it goes to the even pixel 288, not to 289.
      {"rounded to a Single before the pixel", [](CircuitValues& v) { v.VCC = 8.425f; }, {130, 288, 91, 277, 267, 165}},
  };
  for (const GraphCase& c : cases) {
    SCOPED_TRACE(c.name);
    startUp(app);
    c.change(app.values);
    const Canvas before = canvas;
    LoadLineScreen(app);
    EXPECT_TRUE(expected::samePage(canvas, expected::loadLinePage(before, c.ends, printedValues())));
  }
}

TEST_F(LoadLineScreenTest, RecomputesOnEveryVisitWithVbeOfSevenTenths) {
  LoadLineScreen(app);
  app.values.VBE = 0.6f;
  app.values.RC = 1000;
  app.values.RE = 100;
  const Canvas before = canvas;
  LoadLineScreen(app);
  EXPECT_EQ(app.values.VBE, 0.7f);
  EXPECT_TRUE(
      expected::samePage(canvas, expected::loadLinePage(before, {-103, 360, -165, 343, 290, 90}, printedValues())));
}

struct StopCase {
  std::string name;
  std::function<void(CircuitValues&)> change;
  std::string message;
  std::uint16_t site;
};

// A failed computation leaves the frame, the grid, the captions and the
// keys, with no line, mark or value.
TEST_F(LoadLineScreenTest, FailureLeavesTheFrameOnly) {
  const StopCase cases[] = {
      {"no load", [](CircuitValues& v) { v.RL = 0; }, kDivisionByZero, analysis_site::kIc},
      {"collector and load both zero", [](CircuitValues& v) { v.RC = v.RL = 0; }, kOverflow, analysis_site::kRd},
      {"emitter cancels the collector", [](CircuitValues& v) { v.RE = -v.RC; }, kDivisionByZero, analysis_site::kICSAT},
      {"both divider resistors zero", [](CircuitValues& v) { v.R1 = v.R2 = 0; }, kOverflow, analysis_site::kVTH},
      // Every step fits a Single, but the static line's top end does not.
      {"current beyond the graph's Single range", [](CircuitValues& v) { v.VCC = 1e38f; }, kOverflow, 0x0321},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    startUp(app);
    app.terminal.stopLine = 0;
    c.change(app.values);
    const Canvas before = canvas;
    try {
      LoadLineScreen(app);
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.site(), c.site) << std::hex << error.site();
    }
    EXPECT_EQ(app.terminal.stopLine, 130);
    EXPECT_TRUE(expected::samePage(canvas, expected::graphFrame(before)));
  }
}

}  // namespace
}  // namespace sarvelina
