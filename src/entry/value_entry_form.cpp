#include <string>
#include <string_view>

#include "application/application.h"
#include "entry/entry_screens.h"
#include "present/keyboard.h"
#include "present/panel.h"
#include "present/text.h"

namespace sarvelina {

namespace {

constexpr int kStopLine = 100;
constexpr int kConfirmationStopLine = 20;
constexpr int kPromptColumn = 15;

struct Prompt {
  int row;
  std::string_view text;
  float CircuitValues::*field;
};

constexpr Prompt kPrompts[] = {
    {3, "Ingrese el valor de R1 en Ohms", &CircuitValues::R1},
    {5, "Ingrese el valor de R2 en Ohms", &CircuitValues::R2},
    {7, "Ingrese el valor de RC en Ohms", &CircuitValues::RC},
    {9, "Ingrese el valor de RE en Ohms", &CircuitValues::RE},
    {11, "Ingrese el valor de RL en Ohms", &CircuitValues::RL},
    {13, "Ingrese el valor de HFE", &CircuitValues::HFE},
    {15, "Ingrese el valor de VCC en V", &CircuitValues::VCC},
    {17, "Ingrese el valor de VS en mV", &CircuitValues::VS},
    {19, "Ingrese el valor de C1 en uf", &CircuitValues::C1},
    {21, "Ingrese el valor de C2 en uf", &CircuitValues::C2},
};

constexpr int kQuestionRow = 23;
constexpr std::string_view kQuestion = "Toda la informaci\xA2n es correcta?(S/N)";

// Polls until S or N (either case); every other key is ignored. True for yes.
bool confirmed(Terminal& terminal) {
  for (;;) {
    const std::string key = pollKey(terminal);
    if (key == "S" || key == "s") return true;
    if (key == "N" || key == "n") return false;
  }
}

// One pass: the panel, the ten values (each stored as soon as it is
// accepted) and the question. True once the user says it is all right.
bool askValues(Application& app) {
  Terminal& terminal = app.terminal;
  Canvas& canvas = terminal.canvas;
  terminal.stopLine = kStopLine;
  canvas.clearPage();
  drawShadowedPanel(canvas);
  locate(canvas, kPrompts[0].row, kPromptColumn);
  // Background 7 makes every cell's ground show as the panel's grey.
  canvas.setColours(1, 7);
  for (const Prompt& prompt : kPrompts) {
    locate(canvas, prompt.row, kPromptColumn);
    app.values.*prompt.field = inputNumber(terminal, prompt.text);
  }
  locate(canvas, kQuestionRow, kPromptColumn);
  printText(canvas, kQuestion, true);
  terminal.stopLine = kConfirmationStopLine;
  return confirmed(terminal);
}

}  // namespace

void ValueEntryForm(Application& app) {
  while (!askValues(app)) {
  }
}

}  // namespace sarvelina
