// The picture of a sweep on the load-line graph: the graph's own frame,
// axes and colours, the static (yellow) and dynamic (green) lines of every
// step, the quiescent points joined in red as a trail from the first step
// (marked as the screen marks it) to the last, and the scale written on
// the axes. It is drawn as the rows come, so its memory does not grow.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/circuit_model.h"
#include "present/canvas.h"
#include "solve/solution.h"

namespace sarvelina::solve {

class SweepPlot {
 public:
  SweepPlot();
  void add(const Solution& solution);
  // Writes the page as an indexed PNG, as the runner's snapshots are;
  // throws OutputFailure.
  void write(const std::string& path);

 private:
  GraphScales scales_;
  std::unique_ptr<Canvas> page_;   // the graph and the load lines
  std::unique_ptr<Canvas> trail_;  // the trail alone, laid over the lines at the end
  std::optional<Point> first_;
  std::optional<Point> last_;
};

}  // namespace sarvelina::solve
