/*
 * Runs SolutionScreen after various screens and with altered circuits, then checks the page, the
 * stop line and the key queue. Several tests compare with an expected page built from a copy of
 * the canvas taken just before the call. The screen ends by waiting for a key, so a test queues
 * one first; with an empty queue the call ends in ProgramEnd.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analysis/analysis_screens.h"
#include "circuit/exact_arithmetic.h"
#include "circuit/operating_point.h"
#include "diagrams/schematic_screens.h"
#include "entry/entry_screens.h"
#include "errors/runtime_error.h"
#include "platform/program_end.h"
#include "testing/expected_pages.h"
#include "testing/started_program.h"

namespace sarvelina {
namespace {

class SolutionScreenTest : public StartedProgram {
 protected:
  expected::SolutionValues printedValues() const {
    // computeOperatingPoint writes VBE into the values it is given, so it works on a copy here and
    // app.values stays as the screen left it.
    CircuitValues values = app.values;
    const OperatingPoint p = computeOperatingPoint(values);
    return {p.ICQ, p.VCEQ, p.VTH, p.RTH, p.rd, p.ic, p.vce};
  }
};

TEST_F(SolutionScreenTest, DefaultCircuitReadsAsPublished) {
  CompleteCircuitScreen(app);
  test.type(" ");
  SolutionScreen(app);
  const char* rows[] = {"ICQ= 1.211268E-03", "VCEQ= 5.580281",  "VTH= 1.090909", "RTH= 4545.455",
                        "rd= 2500",          "ic= 3.44338E-03", "vce= 8.60845"};
  // The values stand on every second row from 3 to 15, and text column 15 is index 14 of the row
  // string. The one extra character compared is the blank printed after each number.
  for (int i = 0; i < 7; ++i) {
    const std::string text = rows[i];
    EXPECT_EQ(pageRow(canvas, 3 + 2 * i).substr(14, text.size() + 1), text + " ");
  }
  const std::string prompt = "Presione <Espacio> Para Continuar...";
  EXPECT_EQ(pageRow(canvas, 17).substr(14, prompt.size()), prompt);
  EXPECT_EQ(canvas.foreground(), 1);
  EXPECT_EQ(canvas.palette()[0], 7);
  EXPECT_EQ(app.terminal.stopLine, 140);
}

struct PreviousScreen {
  std::string name;
  std::function<void()> show;
};

// The page is not cleared: the fill paints blue whatever it reaches from the
// corner, and what lies outside the panel and out of the fill's reach stays.
TEST_F(SolutionScreenTest, PanelGoesOverWhateverScreenWasShowing) {
  const PreviousScreen screens[] = {
      {"complete circuit", [&] { CompleteCircuitScreen(app); }},
      {"DC equivalent", [&] { DcCircuitScreen(app); }},
      {"AC equivalent", [&] { AcCircuitScreen(app); }},
      {"load-line graph", [&] { LoadLineScreen(app); }},
      {"the solution itself",
       [&] {
         // This inner call consumes a key of its own; the x typed below is for the call under
         // test.
         test.type(" ");
         SolutionScreen(app);
       }},
  };
  for (const PreviousScreen& screen : screens) {
    SCOPED_TRACE(screen.name);
    // Resets both the values and the page, so the R1 change has to come after it.
    startUp(app);
    app.values.R1 = 35000;  // a saturated bias: negative VCEQ, shown as it comes
    screen.show();
    const Canvas before = canvas;
    test.type("x");
    SolutionScreen(app);
    EXPECT_TRUE(expected::samePage(canvas, expected::solutionPage(before, printedValues())));
  }
}

TEST_F(SolutionScreenTest, AfterTheGraphTheFillChangesNothingAndItsEdgesStay) {
  LoadLineScreen(app);
  const Canvas graph = canvas;
  test.type(" ");
  SolutionScreen(app);
  // Columns 0 to 39 and 601 onwards are compared over the full height, then the ten top rows over
  // the full width. The first differing pixel ends the test and is named as x,y.
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.pixel(x, y), graph.pixel(x, y)) << x << "," << y;
    for (int x = 601; x < kPageWidth; ++x) ASSERT_EQ(canvas.pixel(x, y), graph.pixel(x, y)) << x << "," << y;
  }
  for (int x = 0; x < kPageWidth; ++x)
    for (int y = 0; y < 10; ++y) ASSERT_EQ(canvas.pixel(x, y), graph.pixel(x, y)) << x << "," << y;
}

TEST_F(SolutionScreenTest, WaitsForAnyOneKeyAndConsumesIt) {
  struct Case {
    std::string name;
    std::function<void(TestPlatform&)> type;
    std::size_t left;
  };
  const Case cases[] = {
      {"space", [](TestPlatform& t) { t.type(" "); }, 0},
      {"a letter the prompt does not name", [](TestPlatform& t) { t.type("q"); }, 0},
      {"an extended key", [](TestPlatform& t) { t.typeExtended(59); }, 0},
      {"two keys typed ahead: the second is the loop's", [](TestPlatform& t) { t.type(" 1"); }, 1},
      {"a key typed only once the wait has begun", [](TestPlatform& t) { t.typeLater("z"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.type(test);
    SolutionScreen(app);
    // Whatever is left is drained next; otherwise the 1 typed ahead would answer the following
    // case's wait before that case's own key.
    EXPECT_EQ(test.keysWaiting(), c.left);
    while (test.keysWaiting() > 0) test.take();
  }
  // With no key at all the screen keeps waiting; the test twin ends the run.
  EXPECT_THROW(SolutionScreen(app), ProgramEnd);
}

TEST_F(SolutionScreenTest, FailureStopsBeforeAnythingIsDrawn) {
  struct Case {
    std::string name;
    std::function<void(CircuitValues&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"no load", [](CircuitValues& v) { v.RL = 0; }, kDivisionByZero},
      {"no current gain", [](CircuitValues& v) { v.HFE = 0; }, kDivisionByZero},
      {"collector and load both zero", [](CircuitValues& v) { v.RC = v.RL = 0; }, kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startUp(app);
    // Drawn while the values are still the defaults, which leaves a finished picture on the page
    // for the failing call to preserve.
    DcCircuitScreen(app);
    c.change(app.values);
    const Canvas before = canvas;
    test.type(" ");
    try {
      SolutionScreen(app);
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.message(), c.message);
    }
    // The screen sets its stop line ahead of the computation, so it reads 140 even though the call
    // threw.
    EXPECT_EQ(app.terminal.stopLine, 140);
    EXPECT_TRUE(expected::samePage(canvas, before));
    EXPECT_EQ(test.keysWaiting(), 1u);  // no key was read: the stop deals with them
    test.take();
  }
}

TEST_F(SolutionScreenTest, ShowsValuesWhereOnlyTheStaticLineWouldFail) {
  // RC + RE becomes 5000 - 5000 = 0, the divisor of ICSAT. SolutionScreen never calls
  // computeStaticLine, so it still prints its values where the graph throws.
  app.values.RE = -app.values.RC;
  const Canvas before = canvas;
  test.type(" ");
  ASSERT_NO_THROW(SolutionScreen(app));
  EXPECT_TRUE(expected::samePage(canvas, expected::solutionPage(before, printedValues())));
  EXPECT_THROW(LoadLineScreen(app), RuntimeError);
}

}  // namespace
}  // namespace sarvelina
