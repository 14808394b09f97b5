#include <memory>
#include <string>

#include "application/application.h"
#include "entry/circuit_file.h"
#include "entry/entry_screens.h"
#include "present/keyboard.h"
#include "present/text.h"

namespace sarvelina {

namespace {

constexpr int kStopLine = 180;
constexpr int kChoiceStopLine = 181;

enum class Choice { Save, Leave, Load };

// Asks until the answer is one of the three letters; anything else, an
// empty answer too, gets a new "? " where the cursor stands.
Choice askChoice(Terminal& terminal) {
  for (;;) {
    const std::string answer = inputText(terminal, "");
    if (answer == "g" || answer == "G") return Choice::Save;
    if (answer == "S" || answer == "s") return Choice::Leave;
    if (answer == "c" || answer == "C") return Choice::Load;
  }
}

// Asks for a name and writes slots 1 to 15 there, after bringing slots 1
// to 13 up to date.
void saveCircuitFile(Application& app) {
  const std::string name = inputText(app.terminal, "Escriba el nombre del archivo: ");
  valuesToParameters(app.values, app.parameters);
  writeCircuitFile(app.terminal.platform.files, name, app.parameters);
}

// Asks for a name, reads fifteen numbers into slots 1 to 15 and applies
// slots 1 to 13 to the circuit values. A load that stops part-way leaves
// every value as it was.
void loadCircuitFile(Application& app) {
  Canvas& canvas = app.terminal.canvas;
  canvas.clearPage();
  locate(canvas, 5, 1);
  printText(canvas, "nombre del archivo         ", true);
  const std::string name = inputText(app.terminal, "");
  ParameterArray loaded;
  {
    // The name is shown while the file is still open.
    const std::unique_ptr<InputFile> file = openCircuitFile(app.terminal.platform.files, name);
    loaded = readCircuitFile(*file, app.parameters);
    printText(canvas, "Leyendo: ", false);
    printText(canvas, name, true);
  }
  app.parameters = loaded;
  parametersToValues(app.parameters, app.values);
}

}  // namespace

void FileMenu(Application& app) {
  Terminal& terminal = app.terminal;
  Canvas& canvas = terminal.canvas;
  terminal.stopLine = kStopLine;
  // The page keeps the colours the last screen left.
  canvas.clearPage();
  for (int line = 0; line < 3; ++line) printText(canvas, "", true);
  printText(canvas, "(G)rabar", true);
  printText(canvas, "(C)argar", true);
  printText(canvas, "(S)alir", true);
  for (int line = 0; line < 2; ++line) printText(canvas, "", true);

  const Choice choice = askChoice(terminal);
  terminal.stopLine = kChoiceStopLine;
  switch (choice) {
    case Choice::Save:
      saveCircuitFile(app);
      break;
    case Choice::Load:
      loadCircuitFile(app);
      break;
    case Choice::Leave:
      break;
  }
}

}  // namespace sarvelina
