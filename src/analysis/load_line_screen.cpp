// STUB
#include "analysis/analysis_screens.h"
#include "core/application.h"

namespace sarvelina {

void LoadLineScreen(Application& app) { app.terminal.canvas.clearPage(); }

}  // namespace sarvelina
