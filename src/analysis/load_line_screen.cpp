// The load-line graph: collector current against collector-emitter voltage
// on a gridded panel, with the static and dynamic load lines, a mark at the
// quiescent point and the intercepts printed in the margins.
#include <array>

#include "analysis/analysis_screens.h"
#include "drawing/drawing_steps.h"
#include "model/application.h"
#include "model/exact_arithmetic.h"
#include "model/operating_point.h"

namespace sarvelina {

namespace {

using namespace drawing;

constexpr int kStopLine = 130;

// The graph's origin (0 V, 0 A) stands at this pixel.
constexpr float kOriginX = 120;
constexpr float kOriginY = 170;

// Where each mapped coordinate is computed, named in a fatal stop's address.
namespace site {
constexpr std::uint16_t kStaticCurrentEnd = 0x0321;
constexpr std::uint16_t kStaticVoltageEnd = 0x0322;
constexpr std::uint16_t kDynamicCurrentEnd = 0x0323;
constexpr std::uint16_t kDynamicVoltageEnd = 0x0324;
constexpr std::uint16_t kQuiescentVoltage = 0x0325;
constexpr std::uint16_t kQuiescentCurrent = 0x0326;
}  // namespace site

// Everything that does not depend on the circuit: the panel, its grid, the
// axes, the captions and the keys of the two lines. It is on the page before
// the operating point is computed, so a failed computation leaves it there.
constexpr Step kGraphFrame[] = {
    ClearPage{},
    SetColours{1},
    FloodFill{{1, 1}},
    Box{{10, 20}, {640, 190}, 7},              // the panel's shadow; its last column falls off the page
    Box{{0, 10}, {630, 185}, 8},               // the panel: -6 V to 25.5 V, 6.4 mA down to -0.6 mA
    HorizontalGrid{{20, 10, 165}, 0, 630, 6},  // every 0.4 mA, up to 6 mA
    VerticalGrid{{120, 20, 630}, 10, 185, 6},  // every volt, 0 V to 25 V
    Line{{0, 170}, {630, 170}, 7},             // the voltage axis (zero current)
    Line{{120, 10}, {120, 185}, 7},            // the current axis (zero voltage)
    Legend{3, 6, SetColours{15, 8}, " I (mA)"},
    Legend{23, 70, {}, "V (volts)"},
    Legend{23, 10, {}, "0"},
    Box{{20, 0}, {28, 8}, 14},  // key of the static line
    Legend{1, 5, {}, "recta de carga estatica"},
    Box{{250, 0}, {258, 8}, 10},  // key of the dynamic line
    Legend{1, 34, {}, "recta de carga dinamica"},
};

// Volts to pixel columns and amperes to pixel rows, each rounded once to a
// Single; the drawing operations then take the nearest whole pixel.
class GraphMapping {
 public:
  explicit GraphMapping(const GraphScales& scales) : scales_(scales) {}
  float x(float volts, std::uint16_t where) const {
    return storeSingle((Extended(volts) * scales_.VoltageScale) + kOriginX, where);
  }
  float y(float amperes, std::uint16_t where) const {
    return storeSingle(Extended(kOriginY) - (Extended(amperes) * scales_.CurrentScale), where);
  }

 private:
  const GraphScales& scales_;
};

void drawLoadLines(Canvas& canvas, const GraphMapping& map, const CircuitValues& values,
                   const OperatingPoint& point) {
  // Each line starts on the current axis and ends on the voltage axis; only
  // the other coordinate of each end goes through the mapping.
  const float staticTop = map.y(point.ICSAT, site::kStaticCurrentEnd);
  const float staticRight = map.x(values.VCC, site::kStaticVoltageEnd);
  canvas.drawLine({kOriginX, staticTop}, {staticRight, kOriginY}, 14);

  const float dynamicTop = map.y(point.ic, site::kDynamicCurrentEnd);
  const float dynamicRight = map.x(point.vce, site::kDynamicVoltageEnd);
  canvas.drawLine({kOriginX, dynamicTop}, {dynamicRight, kOriginY}, 10);

  const Point quiescent{map.x(point.VCEQ, site::kQuiescentVoltage),
                        map.y(point.ICQ, site::kQuiescentCurrent)};
  for (int radius = 1; radius <= 4; ++radius) canvas.drawCircle(quiescent, radius, 4);
}

}  // namespace

void LoadLineScreen(Application& app) {
  app.terminal.stopLine = kStopLine;
  Canvas& canvas = app.terminal.canvas;
  drawSteps(app, kGraphFrame);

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
