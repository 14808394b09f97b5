// The load-line graph's drawing, shared by the screen and by the sweep
// picture of sarvelina-solve: the frame, the mapping of volts and amperes
// to pixels, and the two load lines with the quiescent mark.
#pragma once

#include <cstdint>
#include <span>

#include "circuit/circuit_model.h"
#include "circuit/operating_point.h"
#include "drawing/drawing_steps.h"

namespace sarvelina {

// The graph's origin (0 V, 0 A) stands at this pixel.
inline constexpr float kGraphOriginX = 120;
inline constexpr float kGraphOriginY = 170;

// Everything that does not depend on the circuit: the panel, its grid, the
// axes, the captions and the keys of the two lines.
std::span<const drawing::Step> graphFrame();

// Volts to pixel columns and amperes to pixel rows, each rounded once to a
// Single; the drawing operations then take the nearest whole pixel. A
// coordinate beyond the Single range throws RuntimeError "Overflow".
class GraphMapping {
 public:
  explicit GraphMapping(const GraphScales& scales) : scales_(scales) {}
  float x(float volts, std::uint16_t where) const;
  float y(float amperes, std::uint16_t where) const;
  // The quiescent point (VCEQ, ICQ) on the page.
  Point quiescent(const OperatingPoint& point) const;

 private:
  const GraphScales& scales_;
};

// The static line in yellow and the dynamic line in light green.
void drawLoadLineSegments(Canvas& canvas, const GraphMapping& map, const CircuitValues& values,
                          const OperatingPoint& point);
// Four nested circles in red.
void drawQuiescentMark(Canvas& canvas, Point quiescent);
// Both lines, then the mark at the quiescent point.
void drawLoadLines(Canvas& canvas, const GraphMapping& map, const CircuitValues& values, const OperatingPoint& point);

}  // namespace sarvelina
