#include "analysis/load_line_graph.h"

#include "circuit/exact_arithmetic.h"

namespace sarvelina {

namespace {

using namespace drawing;

constexpr float kOriginX = kGraphOriginX;
constexpr float kOriginY = kGraphOriginY;

// Where each mapped coordinate is computed, named in a fatal stop's address.
namespace site {
constexpr std::uint16_t kStaticCurrentEnd = 0x0321;
constexpr std::uint16_t kStaticVoltageEnd = 0x0322;
constexpr std::uint16_t kDynamicCurrentEnd = 0x0323;
constexpr std::uint16_t kDynamicVoltageEnd = 0x0324;
constexpr std::uint16_t kQuiescentVoltage = 0x0325;
constexpr std::uint16_t kQuiescentCurrent = 0x0326;
}  // namespace site

// It is on the page before the operating point is computed, so a failed
// computation leaves it there.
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

}  // namespace

std::span<const Step> graphFrame() { return kGraphFrame; }

float GraphMapping::x(float volts, std::uint16_t where) const {
  return storeSingle((Extended(volts) * scales_.VoltageScale) + kOriginX, where);
}

float GraphMapping::y(float amperes, std::uint16_t where) const {
  return storeSingle(Extended(kOriginY) - (Extended(amperes) * scales_.CurrentScale), where);
}

Point GraphMapping::quiescent(const OperatingPoint& point) const {
  return {x(point.VCEQ, site::kQuiescentVoltage), y(point.ICQ, site::kQuiescentCurrent)};
}

void drawLoadLineSegments(Canvas& canvas, const GraphMapping& map, const CircuitValues& values,
                          const OperatingPoint& point) {
  // Each line starts on the current axis and ends on the voltage axis; only
  // the other coordinate of each end goes through the mapping.
  const float staticTop = map.y(point.ICSAT, site::kStaticCurrentEnd);
  const float staticRight = map.x(values.VCC, site::kStaticVoltageEnd);
  canvas.drawLine({kOriginX, staticTop}, {staticRight, kOriginY}, 14);

  const float dynamicTop = map.y(point.ic, site::kDynamicCurrentEnd);
  const float dynamicRight = map.x(point.vce, site::kDynamicVoltageEnd);
  canvas.drawLine({kOriginX, dynamicTop}, {dynamicRight, kOriginY}, 10);
}

void drawQuiescentMark(Canvas& canvas, Point quiescent) {
  for (int radius = 1; radius <= 4; ++radius) canvas.drawCircle(quiescent, radius, 4);
}

void drawLoadLines(Canvas& canvas, const GraphMapping& map, const CircuitValues& values, const OperatingPoint& point) {
  drawLoadLineSegments(canvas, map, values, point);
  drawQuiescentMark(canvas, map.quiescent(point));
}

}  // namespace sarvelina
