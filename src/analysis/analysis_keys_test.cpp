// Keys 4 and 5 through the whole program, as the headless runner plays them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "analysis/expected_pages.h"
#include "analysis/operating_point.h"
#include "core/application.h"
#include "diagrams/schematic_screens.h"
#include "platform/headless/scratch_directory.h"
#include "platform/headless/script_runner.h"
#include "platform/headless/snapshot.h"
#include "platform/test_platform.h"
#include "present/text.h"

namespace sarvelina {
namespace {

// Key 6 with these ten values in the form's order (R1, R2, RC, RE, RL, HFE,
// VCC, VS, C1, C2), confirmed.
std::string enterValues(const std::string& R1, const std::string& R2, const std::string& RC,
                        const std::string& RE, const std::string& RL, const std::string& HFE,
                        const std::string& VCC) {
  std::string keys = "6";
  for (const std::string& v : {R1, R2, RC, RE, RL, HFE, VCC, std::string(".025"), std::string("47"),
                               std::string("47")})
    keys += v + "{Enter}";
  return keys + "S";
}

// The page as a snapshot holds it, for comparison with one painted here.
::testing::AssertionResult snapshotShows(const Snapshot& shot, const Canvas& page) {
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      if (shot.pixel(x, y) != page.pixel(x, y))
        return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << int{shot.pixel(x, y)}
                                             << ", wanted " << int{page.pixel(x, y)};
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

  const Canvas graph = expected::loadLinePage(startPage(), {113, 360, 84, 292, 232, 140},
                                              {12, 5.5802808f, 8.6084499f, 0.0034433801f, 0.0022641509f,
                                               0.0012112678f});
  EXPECT_TRUE(snapshotShows(readSnapshot(dir.file("graph.png")), graph));
  const Canvas panel = expected::solutionPage(graph, {0.0012112678f, 5.5802808f, 1.0909091f, 4545.4546f,
                                                      2500, 0.0034433801f, 8.6084499f});
  EXPECT_TRUE(snapshotShows(readSnapshot(dir.file("solution.png")), panel));
  // The space ended the wait and went no further: the panel is still there.
  EXPECT_TRUE(snapshotShows(readSnapshot(dir.file("after.png")), panel));
  EXPECT_EQ(readSnapshot(dir.file("after.png")).text.at("background"), "7");
}

TEST(AnalysisKeys, SolutionWaitsAgainOnEveryVisit) {
  ScratchDirectory dir;
  const ScriptResult result = runScript("5{snap first}x5{snap second}x{snap after}", dir.path());
  EXPECT_EQ(result.status, 3);
  // Both visits were waiting when their snapshot was taken, cursor under the prompt.
  EXPECT_EQ(readSnapshot(dir.file("first.png")).text.at("cursor"), "18,1");
  EXPECT_EQ(readSnapshot(dir.file("second.png")).text.at("cursor"), "18,1");
}

struct StopCase {
  std::string name;
  std::string script;
  std::string stop;    // the row the console and the page show
  int messageRow;      // where that row stands on the page
};

// A failure ends the program through the fatal stop with the screen's line
// number; the page keeps what the screen had drawn until then.
TEST(AnalysisKeys, FailuresStopWithTheScreensLineNumber) {
  const StopCase cases[] = {
      {"graph, no load", enterValues("50000", "5000", "5000", "300", "0", "200", "12") + "4",
       "Division by zero in line 130", 3},
      {"graph, emitter cancels the collector",
       enterValues("50000", "5000", "5000", "-5000", "5000", "200", "12") + "4",
       "Division by zero in line 130", 3},
      {"graph, both divider resistors zero", enterValues("0", "0", "5000", "300", "5000", "200", "12") + "4",
       "Overflow in line 130", 3},
      {"solution, no current gain", enterValues("50000", "5000", "5000", "300", "5000", "0", "12") + "5",
       "Division by zero in line 140", 7},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const ScriptResult result = runScript(c.script + "{snap stop}x", dir.path());
    EXPECT_EQ(result.status, 0);
    const std::regex text("\n" + c.stop +
                          " of module SARVELIN at address [0-9A-F]{4}:[0-9A-F]{4}\n\n"
                          "Hit any key to return to system\n");
    EXPECT_TRUE(std::regex_match(result.output, text)) << result.output;
    const Snapshot shot = readSnapshot(dir.file("stop.png"));
    // The message stands at the cursor the screen left: under the graph's
    // line keys, or under the complete circuit's menu.
    Canvas page;
    for (int y = 8 * (c.messageRow - 1); y < 8 * c.messageRow; ++y)
      for (int x = 0; x < kPageWidth; ++x) page.drawLine({x, y}, {x, y}, shot.pixel(x, y));
    EXPECT_EQ(pageRow(page, c.messageRow).substr(0, c.stop.size()), c.stop);
  }
}

TEST(AnalysisKeys, FailedGraphKeepsItsFrame) {
  ScratchDirectory dir;
  runScript(enterValues("50000", "5000", "5000", "300", "0", "200", "12") + "4{snap stop}x", dir.path());
  const Snapshot shot = readSnapshot(dir.file("stop.png"));
  const Canvas frame = expected::graphFrame(startPage());
  // Everything but the three rows of the stop's texts (rows 3 to 5).
  for (int y = 0; y < kPageHeight; ++y) {
    if (y >= 16 && y < 40) continue;
    for (int x = 0; x < kPageWidth; ++x)
      ASSERT_EQ(shot.pixel(x, y), frame.pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace sarvelina
