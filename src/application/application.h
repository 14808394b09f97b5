// The application core: the one object that owns every program-wide record
// for the whole run. Screens receive it by reference; program/run_program.h
// runs the program on it.
#pragma once

#include "application/startup.h"
#include "circuit/circuit_model.h"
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

}  // namespace sarvelina
