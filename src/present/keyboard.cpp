// STUB
#include "present/keyboard.h"

#include "present/program_end.h"
#include "present/terminal.h"

namespace sarvelina {

std::string pollKey(Terminal& terminal) {
  terminal.platform.display.present(terminal.canvas);
  KeyEvent event = terminal.platform.keyboard.take();
  if (event.kind == KeyEvent::Kind::Break) breakStop(terminal);
  if (event.kind == KeyEvent::Kind::None) {
    terminal.platform.keyboard.idle();
    return {};
  }
  return event.code;
}

std::string waitKey(Terminal& terminal) {
  for (;;) {
    std::string key = pollKey(terminal);
    if (!key.empty()) return key;
  }
}

float inputNumber(Terminal&, std::string_view) { return 0; }
std::string inputText(Terminal&, std::string_view) { return {}; }

}  // namespace sarvelina
