/*
 * Turns lists of drawing steps into calls on a Canvas, strictly in list order. Both overloads send
 * their legends through one helper, so a legend looks the same whether it sits among other steps
 * or in a list of its own.
 */
#include "analysis/page_steps.h"

#include "present/overloaded.h"
#include "present/text.h"

namespace sarvelina::analysis {

namespace {

void show(Canvas& canvas, const Legend& legend) {
  locate(canvas, legend.row, legend.column);
  // Without colours of its own a legend takes whatever an earlier step left set, so reordering
  // steps can recolour text.
  if (legend.colours) canvas.setColours(legend.colours->foreground, legend.colours->background);
  if (!legend.text.empty()) printText(canvas, legend.text, !legend.value);
  if (legend.value) printNumber(canvas, *legend.value);
}

}  // namespace

void run(Canvas& canvas, std::span<const Step> steps) {
  const Overloaded perform{
      [&](const ClearPage&) { canvas.clearPage(); },
      [&](const SetColours& s) { canvas.setColours(s.foreground, s.background); },
      [&](const FloodFill& s) { canvas.floodFill(s.seed); },
      [&](const Box& s) { canvas.fillBox(s.corner1, s.corner2, s.colour); },
      [&](const Line& s) { canvas.drawLine(s.from, s.to, s.colour); },
      // Single counters, tested before each line: a grid's first line stands
      // at its start value, and a limit between two lines ends it there.
      [&](const HorizontalGrid& s) {
        // The step must be above zero or the loop cannot end. With first 10, step 5 and limit 22
        // the lines stand at 10, 15 and 20.
        for (float y = s.y.first; y <= s.y.limit; y += s.y.step)
          canvas.drawLine({s.from, y}, {s.to, y}, s.colour);
      },
      [&](const VerticalGrid& s) {
        for (float x = s.x.first; x <= s.x.limit; x += s.x.step)
          canvas.drawLine({x, s.from}, {x, s.to}, s.colour);
      },
      [&](const Legend& s) { show(canvas, s); },
  };
  for (const Step& step : steps) std::visit(perform, step);
}

void run(Canvas& canvas, std::span<const Legend> legends) {
  for (const Legend& legend : legends) show(canvas, legend);
}

}  // namespace sarvelina::analysis
