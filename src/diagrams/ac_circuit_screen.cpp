// STUB
#include "core/application.h"
#include "diagrams/schematic_screens.h"

namespace sarvelina {

void AcCircuitScreen(Application& app) { app.terminal.canvas.clearPage(); }

}  // namespace sarvelina
