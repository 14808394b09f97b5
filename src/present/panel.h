// The grey panel with its shadow that the value entry form and the solution
// screen put their lines on.
#pragma once

#include "device/canvas.h"

namespace sarvelina {

// Paints blue from the top-left corner over whatever it reaches (bounded by
// blue), then the shadow and the panel on top. The foreground is left blue
// and the background as it was; the page is not cleared.
void drawShadowedPanel(Canvas& canvas);

}  // namespace sarvelina
