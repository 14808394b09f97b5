#include "present/stops.h"

#include <string>

#include "present/keyboard.h"
#include "present/terminal.h"
#include "present/text.h"

namespace sarvelina {

namespace {

// The address of a failing step: the module's own segment, and the site of
// the step as the offset, so that the address names the step exactly.
constexpr std::uint16_t kModuleSegment = 0x1A4F;
constexpr int kPauseBeforeKeyMilliseconds = 500;

// The stop texts go to the console and onto the page alike, so the two
// never differ: on the page from the text cursor with no fit test, and each
// "\n" a line end.
void writeConsoleText(Terminal& terminal, std::string_view text) {
  terminal.platform.console.write(text);
  for (;;) {
    const std::size_t end = text.find('\n');
    writeCharacters(terminal.canvas, text.substr(0, end));
    if (end == std::string_view::npos) return;
    newLine(terminal.canvas);
    text.remove_prefix(end + 1);
  }
}

std::string hexWord(std::uint16_t word) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, word = static_cast<std::uint16_t>(word >> 4))
    text[static_cast<std::size_t>(i)] = kDigits[word & 0xF];
  return text;
}

// The end both stops share: the row that asks for a key, a short pause so
// that a key held down at the moment of the error does not answer it, one
// key (a break answers as well), a line end, and the program is over.
[[noreturn]] void awaitKeyAndEnd(Terminal& terminal) {
  writeConsoleText(terminal, "\nHit any key to return to system");
  terminal.platform.clock.pause(kPauseBeforeKeyMilliseconds);
  terminal.platform.keyboard.discardWaiting();
  nextKeyEvent(terminal);
  writeConsoleText(terminal, "\n");
  throw ProgramEnd{0};
}

}  // namespace

void endProgram(Terminal&) { throw ProgramEnd{0}; }

void fatalStop(Terminal& terminal, std::string_view message, int stopLine, std::uint16_t site) {
  std::string row = "\n";
  row += message;
  row += " in line " + std::to_string(stopLine) + " of module SARVELIN at address ";
  row += hexWord(kModuleSegment) + ":" + hexWord(site) + "\n";
  writeConsoleText(terminal, row);
  awaitKeyAndEnd(terminal);
}

void breakStop(Terminal& terminal) {
  terminal.platform.keyboard.discardWaiting();
  writeConsoleText(terminal, "*Break*");
  awaitKeyAndEnd(terminal);
}

}  // namespace sarvelina
