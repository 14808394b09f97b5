#include "solve/sweep_plot.h"

#include <array>
#include <stdexcept>
#include <string>

#include "analysis/load_line_graph.h"
#include "drawing/drawing_steps.h"
#include "errors/runtime_error.h"
#include "present/text.h"
#include "solve/output_sink.h"

namespace sarvelina::solve {

namespace {

constexpr int kTrailColour = 4;
constexpr int kScaleColour = 15;
constexpr int kPanelColour = 8;

// Tick labels in the text cell nearest to each mark: volts under the
// voltage axis every 5 V (20 pixels a volt), milliamperes left of the
// current axis every 1 mA (25 pixels a milliampere).
struct Tick {
  int row;
  int column;
  std::string_view text;
};
// (25 V is where the graph's own "V (volts)" stands.)
// clang-format off
constexpr std::array<Tick, 10> kTicks = {{
    {23, 28, "5"}, {23, 40, "10"}, {23, 53, "15"}, {23, 65, "20"},
    {19, 14, "1"}, {16, 14, "2"}, {12, 14, "3"}, {9, 14, "4"}, {6, 14, "5"}, {3, 14, "6"},
}};
// clang-format on
constexpr std::string_view kScale = "escala: 1 V por divisi\xA2n horizontal, .4 mA por divisi\xA2n vertical";

}  // namespace

SweepPlot::SweepPlot(FileSystem& files)
    : unseen_(files), app_(std::make_unique<Application>(unseen_.platform())), trail_(std::make_unique<Canvas>()) {
  CircuitValues unused;
  applyDefaults(unused, app_->scales);
  drawSteps(*app_, graphFrame());
}

void SweepPlot::add(const Solution& solution) {
  const GraphMapping map(app_->scales);
  try {
    drawLoadLineSegments(app_->terminal.canvas, map, solution.values, solution.point);
    const Point quiescent = map.quiescent(solution.point);
    if (last_) trail_->drawLine(*last_, quiescent, kTrailColour);
    if (!first_) first_ = quiescent;
    last_ = quiescent;
  } catch (const RuntimeError&) {
    // A point too far off the graph to map has nothing to show on it.
  }
}

void SweepPlot::write(const std::string& path, const PictureWriter& writer) {
  Canvas& page = app_->terminal.canvas;
  const Canvas& trail = *trail_;
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      if (trail.pixel(x, y) != 0) page.fillBox({x, y}, {x, y}, kTrailColour);
    }
  }
  if (first_) drawQuiescentMark(page, *first_);
  if (last_) drawQuiescentMark(page, *last_);
  page.setColours(kScaleColour, kPanelColour);
  for (const Tick& tick : kTicks) {
    locate(page, tick.row, tick.column);
    printText(page, tick.text, false);
  }
  locate(page, 25, 1);
  printText(page, kScale, false);
  try {
    writer(page, path);
  } catch (const std::exception& error) {
    throw OutputFailure(error.what());
  }
}

}  // namespace sarvelina::solve
