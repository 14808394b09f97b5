// The load-line plot of one circuit or of a sweep, as a plot description:
// the static and dynamic lines of each value, every bias point marked (hollow
// outside the active region, where it is drawn at the circuit's real bias:
// VCE = 0.2 V in saturation, IC = 0 in cut-off), the axes fitted round the
// active region's lines and points. A sweep adds the quiescent current and
// voltage against the swept value, the regions' stretches shaded.
#pragma once

#include <cstdint>
#include <vector>

#include "plot/figure.h"
#include "solve/report.h"
#include "solve/solution.h"
#include "solve/sweep.h"

namespace sarvelina::solve {

// The rows a picture is drawn from: every one of a short sweep, evenly
// thinned for a long one (its first and last always kept), so the memory
// stays small whatever the count.
class PictureRows {
 public:
  explicit PictureRows(std::uint64_t count);
  void add(const Solution& row);
  const std::vector<Solution>& rows() const { return rows_; }

 private:
  std::uint64_t count_;
  std::uint64_t stride_;
  std::uint64_t seen_ = 0;
  std::vector<Solution> rows_;
};

// The bias point a picture shows, in volts and milliamperes.
plot::DataPoint biasPoint(const Solution& s);

plot::Figure loadLineFigure(const std::vector<Solution>& rows, const SweepSpec* sweep, Language language);

}  // namespace sarvelina::solve
