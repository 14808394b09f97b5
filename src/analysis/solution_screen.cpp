// The circuit's numeric solution in a grey panel painted over whatever the
// page shows, held until a key is pressed.
#include <array>

#include "analysis/analysis_screens.h"
#include "application/application.h"
#include "circuit/operating_point.h"
#include "drawing/drawing_steps.h"
#include "present/keyboard.h"
#include "present/panel.h"

namespace sarvelina {

namespace {

using namespace drawing;

constexpr int kStopLine = 140;

}  // namespace

void SolutionScreen(Application& app) {
  app.terminal.stopLine = kStopLine;
  // Computed before anything is drawn, so a failure leaves the previous
  // screen on the page.
  const OperatingPoint point = computeOperatingPoint(app.values);

  Canvas& canvas = app.terminal.canvas;
  // The page is not cleared first: the fill paints blue whatever it reaches
  // of the previous screen from the top-left corner, and the panel goes on top.
  drawShadowedPanel(canvas);
  const auto legends = std::to_array<Step>({
      Legend{3, 15, SetColours{1, 7}, "ICQ=", point.ICQ},
      Legend{5, 15, {}, "VCEQ=", point.VCEQ},
      Legend{7, 15, {}, "VTH=", point.VTH},
      Legend{9, 15, {}, "RTH=", point.RTH},
      Legend{11, 15, {}, "rd=", point.rd},
      Legend{13, 15, {}, "ic=", point.ic},
      Legend{15, 15, {}, "vce=", point.vce},
      Legend{17, 15, {}, "Presione <Espacio> Para Continuar..."},
  });
  drawSteps(app, legends);

  // Any key ends the wait, whatever the prompt names, and is consumed here.
  waitKey(app.terminal);
}

}  // namespace sarvelina
