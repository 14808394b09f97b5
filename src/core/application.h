// The application core: the one object that owns every program-wide record
// for the whole run. Screens receive it by reference.
#pragma once

#include "core/circuit_model.h"
#include "core/startup.h"
#include "present/terminal.h"

namespace sarvelina {

struct Application {
  explicit Application(Platform& platform) : terminal(platform) {}
  Terminal terminal;
  CircuitValues values;
  GraphScales scales;
  ParameterArray parameters{};
  ComponentImages images;
  ImagePlacement placement;
};

// Runs the whole program on a platform: start-up, the complete-circuit screen,
// the key loop, and whichever end comes. Gives the display back and returns
// the exit status.
int runProgram(Platform& platform);
// The same on an application the caller owns, so tests can look at the
// records afterwards.
int runProgram(Application& app);

}  // namespace sarvelina
