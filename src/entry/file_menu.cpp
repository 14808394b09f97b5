#include <string>

#include "model/application.h"
#include "entry/circuit_file.h"
#include "entry/entry_screens.h"
#include "present/keyboard.h"
#include "present/text.h"

namespace sarvelina {

namespace {

constexpr int kMenuLine = 180;
constexpr int kChoiceLine = 181;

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

}  // namespace

void FileMenu(Application& app) {
  Terminal& terminal = app.terminal;
  Canvas& canvas = terminal.canvas;
  terminal.section = kMenuLine;
  // The page keeps the colours the last screen left.
  canvas.clearPage();
  for (int line = 0; line < 3; ++line) printText(canvas, "", true);
  printText(canvas, "(G)rabar", true);
  printText(canvas, "(C)argar", true);
  printText(canvas, "(S)alir", true);
  for (int line = 0; line < 2; ++line) printText(canvas, "", true);

  const Choice choice = askChoice(terminal);
  terminal.section = kChoiceLine;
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
