#include "program/menu.h"

#include <string>

#include "analysis/analysis_screens.h"
#include "application/application.h"
#include "diagrams/schematic_screens.h"
#include "entry/entry_screens.h"
#include "present/keyboard.h"
#include "present/stops.h"

namespace sarvelina {

namespace {

// The line numbers a fatal stop names: the loop itself, and the end it
// leads to on key 9.
constexpr int kKeyLoopStopLine = 10;
constexpr int kProgramEndStopLine = 190;

void restoreDefaults(Application& app) {
  startUp(app);
  CompleteCircuitScreen(app);
}

// The form and the file menu both come back to the complete circuit.
void enterValues(Application& app) {
  ValueEntryForm(app);
  CompleteCircuitScreen(app);
}

void useFiles(Application& app) {
  FileMenu(app);
  CompleteCircuitScreen(app);
}

void leaveProgram(Application& app) {
  app.terminal.stopLine = kProgramEndStopLine;
  endProgram(app.terminal);
}

struct Command {
  std::string_view key;
  void (*action)(Application&);
};

// Compared in this order; the first exact match runs.
constexpr Command kCommands[] = {
    {"1", CompleteCircuitScreen}, {"2", DcCircuitScreen},       {"3", AcCircuitScreen}, {"4", LoadLineScreen},
    {"5", SolutionScreen},        {"6", enterValues},           {"7", restoreDefaults}, {"8", useFiles},
    {"9", leaveProgram},          {" ", CompleteCircuitScreen},
};

}  // namespace

void runKeyLoop(Application& app) {
  for (;;) {
    app.terminal.stopLine = kKeyLoopStopLine;
    const std::string key = pollKey(app.terminal);
    for (const Command& command : kCommands) {
      if (key == command.key) {
        command.action(app);
        break;
      }
    }
  }
}

}  // namespace sarvelina
