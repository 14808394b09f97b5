// A scene as an SVG document: texts stay texts (a reader can search and
// copy them), each panel's plot area and axis ranges are told in data-*
// attributes of an empty group, so a script can find a value on it.
#pragma once

#include <string>

#include "plot/scene.h"

namespace sarvelina::plot {

std::string writeSvg(const Scene& scene);

}  // namespace sarvelina::plot
