// STUB
#include "analysis/analysis_screens.h"
#include "core/application.h"

namespace sarvelina {

void SolutionScreen(Application&) {}

}  // namespace sarvelina
