// The whole program: start-up, the complete-circuit screen, the key loop,
// and whichever end comes. A backend runs it through the ProgramMain it is
// handed by its app.
#pragma once

#include "platform/platform.h"

namespace sarvelina {

struct Application;

// Runs the program on a platform, gives the display back and returns the
// exit status. Every ProgramEnd is caught here; nothing else escapes but
// what the platform itself throws.
int runProgram(Platform& platform);
// The same on an application the caller owns, so tests can look at the
// records afterwards.
int runProgram(Application& app);

}  // namespace sarvelina
