// The browser program.
#pragma once

#include "backends/web/circuit_watch.h"
#include "platform/platform.h"

namespace sarvelina {

// Runs the program on the page again and again, each run after the page's
// restart control; the page's analysis panel follows the circuit that
// `circuit` reads. Never returns.
int webMain(ProgramMain program, CircuitReader circuit);

}  // namespace sarvelina
