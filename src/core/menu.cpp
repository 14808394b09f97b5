/*
 * Draws the menu banner and turns key presses into program actions. The loop polls a key, looks it
 * up in a fixed table and calls the matching function, which works on the application in place.
 * The loop has no exit of its own: the program leaves it from inside a called function.
 */
#include "core/menu.h"

#include <string>

#include "analysis/analysis_screens.h"
#include "core/application.h"
#include "diagrams/schematic_screens.h"
#include "entry/entry_screens.h"
#include "present/keyboard.h"
#include "present/program_end.h"
#include "present/text.h"

namespace sarvelina {

namespace {

struct MenuLine {
  int colour;
  std::string_view text;
};

constexpr MenuLine kMenuLines[] = {
    {12, " 1)Ver Cicuito Completo  2)Ver Circuito de Continua 3)Ver Circuito de Alterna"},
    {2, " 4)Ver Recta de Carga    5)Solucion del Circuito    6)Ingresar nuevos Valores"},
    {11, " 7)Valores por defecto   8)Cargar/Grabar Circuito   9)Volver al DOS"},
};

// The line numbers a fatal stop names: the loop itself, and the end it
// leads to on key 9.
constexpr int kKeyLoopLine = 10;
constexpr int kProgramEndLine = 190;

// Start-up runs first because the screen reads values and placements from the application while it
// draws.
void restoreDefaults(Application& app) {
  startUp(app);
  CompleteCircuitScreen(app);
}

void leaveProgram(Application& app) {
  app.terminal.section = kProgramEndLine;
  endProgram(app.terminal);
}

struct Command {
  std::string_view key;
  void (*action)(Application&);
};

// Compared in this order; the first exact match runs.
constexpr Command kCommands[] = {
    {"1", CompleteCircuitScreen}, {"2", DcCircuitScreen}, {"3", AcCircuitScreen},
    {"4", LoadLineScreen},        {"5", SolutionScreen},  {"6", ValueEntryForm},
    {"7", restoreDefaults},       {"8", FileMenu},        {"9", leaveProgram},
    {" ", CompleteCircuitScreen},
};

}  // namespace

// The menu starts wherever the title ends, so a title over 80 characters pushes it down a row. The
// last colour, 11, stays in force for whatever is printed next.
void showMenuBanner(Canvas& canvas, std::string_view title) {
  locate(canvas, 1, 1);
  printText(canvas, title, true);
  for (const MenuLine& line : kMenuLines) {
    canvas.setColours(line.colour);
    printText(canvas, line.text, true);
  }
}

void runKeyLoop(Application& app) {
  for (;;) {
    // Set again on every round, since an action may have left its own number here.
    app.terminal.section = kKeyLoopLine;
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
