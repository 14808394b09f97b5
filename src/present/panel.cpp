#include "present/panel.h"

namespace sarvelina {

void drawShadowedPanel(Canvas& canvas) {
  canvas.setColours(1);                     // blue, background as it was
  canvas.floodFill({1, 1});                 // from the corner, bounded by blue
  canvas.fillBox({50, 20}, {600, 190}, 8);  // the shadow
  canvas.fillBox({40, 10}, {590, 185}, 7);  // the panel
}

}  // namespace sarvelina
