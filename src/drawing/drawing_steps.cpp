/*
 * Runs a list of drawing steps against the application's canvas. drawSteps builds one handler per
 * step type and visits the steps in list order; the handlers share the canvas, so a step draws
 * over what earlier ones left, and text takes the colours they set. Images, placements and circuit
 * values are read from the application when their step runs, not before.
 */
#include "drawing/drawing_steps.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "application/application.h"
#include "drawing/menu_banner.h"
#include "drawing/overloaded.h"
#include "present/text.h"

namespace sarvelina {

using namespace drawing;

void drawSteps(Application& app, std::span<const Step> steps) {
  Canvas& canvas = app.terminal.canvas;
  // std::visit needs a handler for every type in Step, so a new step type does not compile until
  // it has one here.
  const Overloaded perform{
      [&](const ClearPage&) { canvas.clearPage(); },
      [&](const SetColours& s) { canvas.setColours(s.foreground, s.background); },
      [&](const FloodFill& s) { canvas.floodFill(s.seed); },
      [&](const Box& s) { canvas.fillBox(s.corner1, s.corner2, s.colour); },
      [&](const Line& s) { canvas.drawLine(s.from, s.to, s.colour); },
      [&](const Circle& s) { canvas.drawCircle(s.centre, s.radius, s.colour); },
      // Single counters, tested before each line: a grid's first line stands
      // at its start value, and a limit between two lines ends it there.
      [&](const HorizontalGrid& s) {
        // From 10 by 20 up to 55 the lines fall at 10, 30 and 50. A start above the limit draws
        // nothing; otherwise the step must be above zero for the loop to end.
        for (float y = s.y.first; y <= s.y.limit; y += s.y.step) canvas.drawLine({s.from, y}, {s.to, y}, s.colour);
      },
      [&](const VerticalGrid& s) {
        for (float x = s.x.first; x <= s.x.limit; x += s.x.step) canvas.drawLine({x, s.from}, {x, s.to}, s.colour);
      },
      [&](const Legend& s) {
        locate(canvas, s.row, s.column);
        if (s.colours) canvas.setColours(s.colours->foreground, s.colours->background);
        // With neither value nor text the step prints nothing, but it has still moved the cursor
        // and set any colours given.
        if (s.value)
          printLabelled(canvas, s.text, *s.value);
        else if (!s.text.empty())
          printText(canvas, s.text, true);
      },
      [&](const Label& s) {
        locate(canvas, s.row, s.column);
        printLabelled(canvas, s.text, app.values.*s.field);
      },
      [&](const PlaceImage& s) { canvas.placeImage(app.images.*s.image, app.placement.*s.placement); },
      [&](const PlaceImageAt& s) { canvas.placeImage(app.images.*s.image, s.topLeft); },
      [&](const Banner& s) {
        // Padded in place, so that drawing a screen never allocates; the
        // lists' titles are far shorter than this.
        std::array<char, 4 * kTextColumns> title;
        const auto leading = static_cast<std::size_t>(s.leadingSpaces);
        const auto trailing = static_cast<std::size_t>(s.trailingSpaces);
        const std::size_t length = leading + s.title.size() + trailing;
        // Checked before any character is written; the direct-current title needs 28 + 20 + 29 =
        // 77.
        if (length > title.size()) throw std::length_error("a banner title longer than the page's text");
        std::fill_n(title.begin(), leading, ' ');
        std::copy(s.title.begin(), s.title.end(), title.begin() + static_cast<std::ptrdiff_t>(leading));
        std::fill_n(title.begin() + static_cast<std::ptrdiff_t>(leading + s.title.size()), trailing, ' ');
        // The view points into the local array, so it is valid only until this handler returns.
        showMenuBanner(canvas, std::string_view(title.data(), length));
      },
  };
  for (const Step& step : steps) std::visit(perform, step);
}

}  // namespace sarvelina
