// The load-line graph: collector current against collector-emitter voltage
// on a gridded panel, with the static and dynamic load lines, a mark at the
// quiescent point and the intercepts printed in the margins.
#include <array>

#include "analysis/analysis_screens.h"
#include "analysis/load_line_graph.h"
#include "application/application.h"
#include "circuit/operating_point.h"
#include "drawing/drawing_steps.h"

namespace sarvelina {

namespace {

using namespace drawing;

constexpr int kStopLine = 130;

}  // namespace

void LoadLineScreen(Application& app) {
  app.terminal.stopLine = kStopLine;
  Canvas& canvas = app.terminal.canvas;
  // The frame is the same on every visit: after the first it is copied.
  const std::span<const Step> frame = graphFrame();
  app.terminal.frames.draw(canvas, frame.data(), [&] { drawSteps(app, frame); });

  OperatingPoint point = computeOperatingPoint(app.values);
  computeStaticLine(app.values, point);

  drawLoadLines(canvas, GraphMapping(app.scales), app.values, point);

  // Each value in the colour of what it describes: yellow the static line's
  // ends, light green the dynamic line's, light red the quiescent point.
  // Voltages stand under the axis, currents in the margin left of it, each
  // under its caption. A long value is cut by the text written after it.
  const auto legends = std::to_array<Step>({
      Legend{23, 55, SetColours{14, 8}, "VCC:", app.values.VCC},
      Legend{23, 20, SetColours{12, 8}, "VCEQ:", point.VCEQ},
      Legend{23, 35, SetColours{10, 8}, "Y=0 RCD:", point.vce},
      Legend{5, 1, SetColours{10, 8}, "X=0 RCD"},
      Legend{6, 1, {}, "", point.ic},
      Legend{10, 1, SetColours{14, 8}, "VCC/RC+RE:"},
      Legend{11, 1, {}, "", point.ICSAT},
      Legend{15, 1, SetColours{12, 8}, "ICQ:"},
      Legend{16, 1, {}, "", point.ICQ},
  });
  drawSteps(app, legends);
}

}  // namespace sarvelina
