/*
 * Carries out a list of drawing steps on the application's canvas. Each step goes to the handler
 * for its type, which looks up images, placements and values through member pointers at that
 * moment, so a changed value shows on the next run.
 */
#include "diagrams/drawing_list.h"

#include <string>

#include "model/application.h"
#include "diagrams/menu_banner.h"
#include "present/overloaded.h"
#include "present/text.h"

namespace sarvelina::drawing {

void run(Application& app, std::span<const Step> steps) {
  Canvas& canvas = app.terminal.canvas;
  // One handler per step type: std::visit does not compile if a type in the variant has none.
  const Overloaded perform{
      [&](const ClearPage&) { canvas.clearPage(); },
      [&](const SetColours& s) { canvas.setColours(s.foreground, s.background); },
      [&](const Banner& s) {
        std::string title(static_cast<std::size_t>(s.leadingSpaces), ' ');
        title.append(s.title);
        title.append(static_cast<std::size_t>(s.trailingSpaces), ' ');
        showMenuBanner(canvas, title);
      },
      [&](const PlaceImage& s) { canvas.placeImage(app.images.*s.image, app.placement.*s.placement); },
      [&](const PlaceImageAt& s) { canvas.placeImage(app.images.*s.image, s.topLeft); },
      [&](const Line& s) { canvas.drawLine(s.from, s.to, kWireColour); },
      [&](const Circle& s) { canvas.drawCircle(s.centre, s.radius, kWireColour); },
      [&](const Label& s) {
        locate(canvas, s.row, s.column);
        // The text leaves the line open so that the number lands right after it.
        printText(canvas, s.text, false);
        printNumber(canvas, app.values.*s.field);
      },
  };
  for (const Step& step : steps) std::visit(perform, step);
}

}  // namespace sarvelina::drawing
