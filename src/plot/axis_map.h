// Ticks on 1-2-5 steps (decades on a logarithmic axis), their texts, axes
// fitted round the data, and the mapping of data to the page.
#pragma once

#include <string>
#include <vector>

#include "plot/figure.h"
#include "plot/scene.h"

namespace sarvelina::plot {

// The axis from `low` to `high` widened to whole ticks of a 1-2-5 step that
// gives it at most `ticks` intervals; a range of nothing is widened round it.
Axis fittedAxis(std::string title, double low, double high, int ticks = 8);
// Decades from the one below `low` to the one above `high`.
Axis logarithmicAxis(std::string title, double low, double high);

// The tick values inside the axis, in order, at most `most` intervals apart
// on a linear axis.
std::vector<double> axisTicks(const Axis& axis, int most = 8);
// "0", "0.5", "2.5", "1000": as many decimals as the axis's step needs.
std::string tickText(const Axis& axis, double value, int most = 8);

// One axis onto a stretch of the page (`from` at min, `to` at max).
class AxisMap {
 public:
  AxisMap(const Axis& axis, double from, double to);
  double operator()(double value) const;

 private:
  double low_, high_, from_, to_;
  bool logarithmic_;
};

// A panel's data onto its plot area.
struct PanelMap {
  Rect area;
  AxisMap x, y;
  Vec operator()(DataPoint p) const { return {x(p.x), y(p.y)}; }
};

}  // namespace sarvelina::plot
