// The sweep picture draws its lines where the load-line screen draws them.
#include "solve/sweep_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/load_line_graph.h"
#include "backends/headless/snapshot.h"
#include "backends/posix/posix_file_system.h"
#include "solve/circuit_inputs.h"
#include "testing/run_script.h"
#include "testing/scratch_directory.h"

namespace sarvelina::solve {
namespace {

constexpr int kStatic = 14;
constexpr int kDynamic = 10;
constexpr int kQuiescent = 4;

// The page a plot writes, kept for looking at.
std::unique_ptr<Canvas> plotOf(const std::vector<CircuitValues>& circuits) {
  PosixFileSystem files;
  SweepPlot plot(files);
  for (const CircuitValues& values : circuits) plot.add(solveCircuit(values));
  auto page = std::make_unique<Canvas>();
  plot.write("unused", [&](const Canvas& drawn, const std::string&) { *page = drawn; });
  return page;
}

TEST(SweepPlot, OneCircuitsLinesStandWhereTheGraphScreenDrawsThem) {
  const ScratchDirectory out;
  runScript("4{snap graph}", out.path());
  const Snapshot screen = readSnapshot(out.file("graph.png"));
  const auto plot = plotOf({defaultCircuit()});
  int linePixels = 0;
  for (int y = 0; y < kPageHeight; ++y) {
    // Left of the current axis stand the screen's figures, in the lines' colours.
    for (int x = static_cast<int>(kGraphOriginX); x < kPageWidth; ++x) {
      const int row = y / kCellSize + 1;
      // Text rows hold each picture's own captions and figures.
      if (row == 1 || row == 23 || row == 25) continue;
      for (const int colour : {kStatic, kDynamic, kQuiescent}) {
        const bool onScreen = screen.pixel(x, y) == colour;
        const bool onPlot = plot->pixel(x, y) == colour;
        if (onScreen) {
          ++linePixels;
          EXPECT_TRUE(onPlot) << "colour " << colour << " at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_GT(linePixels, 300);
}

TEST(SweepPlot, TheTrailJoinsTheQuiescentPointsOfTheSteps) {
  CircuitValues low = defaultCircuit();
  CircuitValues high = defaultCircuit();
  low.R2 = 4000;
  high.R2 = 6500;
  const auto plot = plotOf({low, high});
  // From VCEQ 8.86 V, ICQ 0.59 mA to 1.03 V, 2.07 mA: x 297 down to 141.
  const Solution a = solveCircuit(low);
  const Solution b = solveCircuit(high);
  const int ax = static_cast<int>(std::lround(a.point.VCEQ * 20 + 120));
  const int bx = static_cast<int>(std::lround(b.point.VCEQ * 20 + 120));
  int trail = 0;
  for (int x = bx + 5; x < ax - 5; ++x) {
    for (int y = 0; y < kPageHeight; ++y) trail += plot->pixel(x, y) == kQuiescent;
  }
  EXPECT_GE(trail, ax - bx - 10);  // a red pixel in every column between the two marks
}

}  // namespace
}  // namespace sarvelina::solve
