/*
 * Runs start-up, the first screen and the key loop in one call that never returns normally: a
 * RuntimeError becomes a fatal stop, and the ProgramEnd that unwinds to runProgram carries the
 * exit status.
 */
#include "program/run_program.h"

#include "application/application.h"
#include "diagrams/schematic_screens.h"
#include "errors/runtime_error.h"
#include "present/stops.h"
#include "program/menu.h"

namespace sarvelina {

namespace {

[[noreturn]] void runUntilStopped(Application& app) {
  try {
    startUp(app);
    CompleteCircuitScreen(app);
    runKeyLoop(app);
  } catch (const RuntimeError& error) {
    fatalStop(app.terminal, error.message(), app.terminal.stopLine, error.site());
  }
}

}  // namespace

int runProgram(Platform& platform) {
  Application app(platform);
  return runProgram(app);
}

int runProgram(Application& app) {
  int status = 0;
  try {
    runUntilStopped(app);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  // An exception other than ProgramEnd leaves before this line and skips giveBack.
  app.terminal.platform.display.giveBack(app.terminal.canvas);
  return status;
}

}  // namespace sarvelina
