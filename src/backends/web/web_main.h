// The browser program.
#pragma once

#include "platform/platform.h"

namespace sarvelina {

// Runs the program on the page again and again, each run after the page's
// restart control. Never returns.
int webMain(ProgramMain program);

}  // namespace sarvelina
