// The picture of a sweep on the load-line graph: the graph's own frame,
// axes and colours, the static (yellow) and dynamic (green) lines of every
// step, the quiescent points joined in red as a trail from the first step
// to the last (both marked as the screen marks its point), and the scale
// written on the axes. It is drawn as the rows come, so its memory does
// not grow with the sweep.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "application/application.h"
#include "platform/platform.h"
#include "solve/solution.h"
#include "solve/unseen_platform.h"

namespace sarvelina::solve {

class SweepPlot {
 public:
  using PictureWriter = std::function<void(const Canvas& page, const std::string& path)>;

  explicit SweepPlot(FileSystem& files);
  void add(const Solution& solution);
  // Finishes the picture and writes it; throws OutputFailure.
  void write(const std::string& path, const PictureWriter& writer);

 private:
  // The page is an application's, drawn by the screens' own drawing steps
  // and never shown.
  UnseenPlatform unseen_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<Canvas> trail_;  // the trail alone, laid over the lines at the end
  std::optional<Point> first_;
  std::optional<Point> last_;
};

}  // namespace sarvelina::solve
