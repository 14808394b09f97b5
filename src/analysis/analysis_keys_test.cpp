// Keys 4 and 5 through the whole program, as the headless runner plays them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "application/application.h"
#include "backends/headless/snapshot.h"
#include "circuit/operating_point.h"
#include "diagrams/schematic_screens.h"
#include "present/text.h"
#include "testing/expected_pages.h"
#include "testing/run_script.h"
#include "testing/scratch_directory.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

// Key 6 with these ten values in the form's order (R1, R2, RC, RE, RL, HFE,
// VCC, VS, C1, C2), confirmed.
std::string enterValues(const std::string& R1, const std::string& R2, const std::string& RC, const std::string& RE,
                        const std::string& RL, const std::string& HFE, const std::string& VCC) {
  std::string keys = "6";
  for (const std::string& v : {R1, R2, RC, RE, RL, HFE, VCC, std::string(".025"), std::string("47"), std::string("47")})
    keys += v + "{Enter}";
  return keys + "S";
}

// The page as a snapshot holds it, for comparison with one painted here.
::testing::AssertionResult snapshotShows(const Snapshot& shot, const Canvas& page) {
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      if (shot.pixel(x, y) != page.pixel(x, y))
        return ::testing::AssertionFailure()
               << "(" << x << "," << y << ") is " << int{shot.pixel(x, y)} << ", wanted " << int{page.pixel(x, y)};
  for (int v = 0; v < 16; ++v)
    if (shot.palette[static_cast<std::size_t>(v)] != colourRgb(page.palette()[static_cast<std::size_t>(v)]))
      return ::testing::AssertionFailure() << "palette entry " << v << " differs";
  const std::string cursor = std::to_string(page.cursor().row) + "," + std::to_string(page.cursor().column);
  if (shot.text.at("cursor") != cursor)
    return ::testing::AssertionFailure() << "cursor " << shot.text.at("cursor") << ", wanted " << cursor;
  if (shot.text.at("foreground") != std::to_string(page.foreground()))
    return ::testing::AssertionFailure() << "foreground " << shot.text.at("foreground");
  return ::testing::AssertionSuccess();
}

// The complete-circuit page of the defaults, the one the program starts on.
Canvas startPage() {
  TestPlatform test;
  Application app(test.platform());
  startUp(app);
  CompleteCircuitScreen(app);
  return app.terminal.canvas;
}

TEST(AnalysisKeys, GraphThenSolutionThenSpaceLeavesThePanel) {
  ScratchDirectory dir;
  const ScriptResult result = runScript("4{snap graph}5{snap solution} {snap after}", dir.path());
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.output, "");

  const Canvas graph =
      expected::loadLinePage(startPage(), {113, 360, 84, 292, 232, 140},
                             {12, 5.5802808f, 8.6084499f, 0.0034433801f, 0.0022641509f, 0.0012112678f});
  EXPECT_TRUE(snapshotShows(readSnapshot(dir.file("graph.png")), graph));
  const Canvas panel = expected::solutionPage(
      graph, {0.0012112678f, 5.5802808f, 1.0909091f, 4545.4546f, 2500, 0.0034433801f, 8.6084499f});
  EXPECT_TRUE(snapshotShows(readSnapshot(dir.file("solution.png")), panel));
  // The space ended the wait and went no further: the panel is still there.
  EXPECT_TRUE(snapshotShows(readSnapshot(dir.file("after.png")), panel));
  EXPECT_EQ(readSnapshot(dir.file("after.png")).text.at("background"), "7");
}

// Were the second visit not to wait, its "1" would bring back the complete
// circuit; instead the wait takes it and the panel stays.
TEST(AnalysisKeys, SolutionWaitsAgainOnEveryVisit) {
  ScratchDirectory dir;
  const ScriptResult result = runScript("5{snap first}x5{snap second}1{snap after}", dir.path());
  EXPECT_EQ(result.status, 3);
  const Snapshot second = readSnapshot(dir.file("second.png"));
  const Snapshot after = readSnapshot(dir.file("after.png"));
  EXPECT_EQ(second.text.at("cursor"), "18,1");
  EXPECT_TRUE(after.pixels == second.pixels);
  EXPECT_EQ(after.text.at("background"), "7");
}

// The snapshot's pixels on a page, to read its text rows back.
Canvas pageOf(const Snapshot& shot) {
  Canvas page;
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) page.fillBox({x, y}, {x, y}, shot.pixel(x, y));
  return page;
}

int cursorRow(const Snapshot& shot) { return std::stoi(shot.text.at("cursor")); }

// "\n<begin> of module SARVELIN at address hhhh:hhhh\n\nHit any key to
// return to system\n", each h an upper-case hexadecimal digit.
bool isStopText(const std::string& output, const std::string& begin) {
  const std::string head = "\n" + begin + " of module SARVELIN at address ";
  const std::string tail = "\n\nHit any key to return to system\n";
  if (output.size() != head.size() + 9 + tail.size()) return false;
  if (output.compare(0, head.size(), head) != 0) return false;
  if (output.compare(head.size() + 9, tail.size(), tail) != 0) return false;
  for (std::size_t i = 0; i < 9; ++i) {
    const char c = output[head.size() + i];
    const bool hex = std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
    if (i == 4 ? c != ':' : !hex) return false;
  }
  return true;
}

struct StopCase {
  std::string name;
  std::string values;  // the circuit, typed into the form
  char key;            // the screen that fails
  std::string stop;    // how the stop's first row begins
};

// A failure ends the program through the fatal stop with the screen's line
// number. The stop's texts start on the row after the cursor the screen
// left; everything else on the page is what the screen had drawn until the
// failure: the graph's frame, or, for the solution, the screen before it.
TEST(AnalysisKeys, FailuresStopWithTheScreensLineNumber) {
  const StopCase cases[] = {
      {"graph, no load", enterValues("50000", "5000", "5000", "300", "0", "200", "12"), '4',
       "Division by zero in line 130"},
      {"graph, emitter cancels the collector", enterValues("50000", "5000", "5000", "-5000", "5000", "200", "12"), '4',
       "Division by zero in line 130"},
      {"graph, both divider resistors zero", enterValues("0", "0", "5000", "300", "5000", "200", "12"), '4',
       "Overflow in line 130"},
      {"solution, no current gain", enterValues("50000", "5000", "5000", "300", "5000", "0", "12"), '5',
       "Division by zero in line 140"},
      {"solution, no load", enterValues("50000", "5000", "5000", "300", "0", "200", "12"), '5',
       "Division by zero in line 140"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const ScriptResult result =
        runScript(c.values + "{snap before}" + std::string(1, c.key) + "{snap stop}x", dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(isStopText(result.output, c.stop)) << result.output;

    const Snapshot before = readSnapshot(dir.file("before.png"));
    const Snapshot shot = readSnapshot(dir.file("stop.png"));
    const Canvas drawn = c.key == '4' ? expected::graphFrame(pageOf(before)) : pageOf(before);
    const int firstRow = (c.key == '4' ? drawn.cursor().row : cursorRow(before)) + 1;
    EXPECT_EQ(pageRow(pageOf(shot), firstRow).substr(0, c.stop.size()), c.stop);
    for (int y = 0; y < kPageHeight; ++y) {
      if (y >= 8 * (firstRow - 1) && y < 8 * (firstRow + 2)) continue;  // the stop's three rows
      for (int x = 0; x < kPageWidth; ++x) ASSERT_EQ(shot.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace sarvelina
