/*
 * Turns data ranges into axes, axes into tick values and texts, and data values into page
 * positions. Linear steps come from niceStep, and the comparisons carry a slack of 1e-9 so that
 * rounding neither adds nor loses a tick. Texts take their decimals from the spacing axisTicks
 * settles on, so both need the same `most`.
 */
#include "plot/axis_map.h"

#include <cmath>
#include <cstdio>

namespace sarvelina::plot {

namespace {

// The smallest 1, 2 or 5 times a power of ten at or above `least`.
double niceStep(double least) {
  // For 0.3 the power is 0.1; 0.1 and 0.2 fall short, so the step is 0.5. `least` must be above 0.
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= least * (1 - 1e-9)) return m * power;
  }
  return 10 * power;
}

double stepOf(const Axis& axis, int ticks = 8) { return niceStep((axis.max - axis.min) / ticks); }

// Whether the logarithmic axis spans few enough decades to label 2 and 5.
bool labelsInsideDecades(const Axis& axis) { return std::log10(axis.max / axis.min) <= 3.01; }

}  // namespace

Axis fittedAxis(std::string title, double low, double high, const int ticks) {
  // 5 to 5 becomes 2.5 to 7.5, and 0 to 0 becomes -1 to 1.
  if (!(high > low)) {
    const double pad = low != 0 ? std::fabs(low) * 0.5 : 1.0;
    low -= pad;
    high += pad;
  }
  const double step = niceStep((high - low) / ticks);
  Axis axis;
  axis.title = std::move(title);
  axis.min = std::floor(low / step + 1e-9) * step;
  axis.max = std::ceil(high / step - 1e-9) * step;
  // From 0.9 to 8.9 with 8 intervals, step 1 gives 0 to 9, which is nine; the second pass, allowed
  // 7, takes step 2 and gives 0 to 10.
  if (axis.max - axis.min > ticks * step * (1 + 1e-9)) {
    // Rounding both ends outwards may have cost one interval too many.
    return fittedAxis(axis.title, axis.min, axis.max, ticks - 1);
  }
  return axis;
}

Axis logarithmicAxis(std::string title, double low, double high) {
  Axis axis;
  axis.title = std::move(title);
  axis.logarithmic = true;
  // Both limits must be positive: 20 to 3000 becomes 10 to 10000.
  axis.min = std::pow(10.0, std::floor(std::log10(low) + 1e-9));
  axis.max = std::pow(10.0, std::ceil(std::log10(high) - 1e-9));
  if (axis.max <= axis.min) axis.max = axis.min * 10;
  return axis;
}

std::vector<double> axisTicks(const Axis& axis, const int most) {
  std::vector<double> ticks;
  if (axis.logarithmic) {
    const bool inside = labelsInsideDecades(axis);
    const double top = axis.max * (1 + 1e-9);
    const double bottom = axis.min * (1 - 1e-9);
    for (double decade = std::pow(10.0, std::floor(std::log10(axis.min) + 1e-9)); decade <= top; decade *= 10) {
      for (const double m : {1.0, 2.0, 5.0}) {
        if ((m == 1.0 || inside) && decade * m >= bottom && decade * m <= top) ticks.push_back(decade * m);
      }
    }
    return ticks;
  }
  const double step = stepOf(axis, most);
  const double first = std::ceil(axis.min / step - 1e-9);
  const double last = std::floor(axis.max / step + 1e-9);
  // Multiplying a whole count by the step keeps rounding errors from adding up along the axis.
  for (double i = first; i <= last; ++i) {
    const double value = i * step;
    ticks.push_back(std::fabs(value) < step * 1e-9 ? 0.0 : value);
  }
  // A short axis whose ends fall between the steps keeps at least two ticks.
  if (ticks.size() < 2 && most < 16) return axisTicks(axis, most + 1);
  return ticks;
}

std::string tickText(const Axis& axis, const double value, const int most) {
  if (value == 0) return "0";
  const std::vector<double> ticks = axis.logarithmic ? std::vector<double>{} : axisTicks(axis, most);
  // The real tick spacing is used because axisTicks may have gone to a finer step; a logarithmic
  // tick is its own measure, so 0.002 gets three decimals.
  const double step = axis.logarithmic ? value : ticks.size() > 1 ? ticks[1] - ticks[0] : stepOf(axis, most);
  const int decimals = step > 0 ? std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))) : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

AxisMap::AxisMap(const Axis& axis, const double from, const double to)
    : low_(axis.logarithmic ? std::log10(axis.min) : axis.min),
      high_(axis.logarithmic ? std::log10(axis.max) : axis.max),
      from_(from),
      to_(to),
      logarithmic_(axis.logarithmic) {}

double AxisMap::operator()(const double value) const {
  const double v = logarithmic_ ? std::log10(value) : value;
  // Values outside the axis are not clamped, and `from` may exceed `to`, which turns the axis
  // round.
  return from_ + (v - low_) / (high_ - low_) * (to_ - from_);
}

}  // namespace sarvelina::plot
