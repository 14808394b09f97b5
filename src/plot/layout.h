// A figure laid out on a rectangle of a page: where each panel's plot area
// falls, and the scene items that draw it. Sizes scale with `unit`, one at
// a 1600 x 1000 picture.
#pragma once

#include <vector>

#include "plot/axis_map.h"
#include "plot/figure.h"
#include "plot/scene.h"

namespace sarvelina::plot {

// The unit of a whole picture of this size.
double pictureUnit(double width, double height);

// Each panel's plot area and mapping, row by row, left to right.
std::vector<PanelMap> layoutFigure(const Figure& figure, Rect page, double unit);

// Appends the figure's items to the scene.
void drawFigure(const Figure& figure, Rect page, double unit, Scene& scene);

// A picture of the figure alone, `width` x `height`.
Scene figureScene(const Figure& figure, double width, double height);

// The pieces of the polyline inside the rectangle.
std::vector<std::vector<Vec>> clipPolyline(const std::vector<Vec>& line, Rect area);

}  // namespace sarvelina::plot
