/*
 * Turns looks at the platform's keyboard into single keys, events or whole typed items. The
 * looking loops show the page before taking an event and go idle after an empty look. The two
 * prompted inputs share one loop: it writes the prompt, reads a line and hands it to an item
 * reader, which answers with a value or a Refusal. A value ends the loop; a refusal is written to
 * the canvas and the prompt comes again.
 */
#include "present/keyboard.h"

#include <utility>
#include <variant>

#include "numbers/number_text.h"
#include "present/line_editor.h"
#include "present/stops.h"
#include "present/terminal.h"
#include "present/text.h"

namespace sarvelina {

namespace {

// Why a typed line is asked for again. Most refusals say only "Redo from
// start"; a number that does not fit, or carries the wrong type mark, says so
// first.
struct Refusal {
  // A view, printed after the item reader has returned, so the text must outlive that reader's
  // locals.
  std::string_view message;
};

template <typename T>
using Item = std::variant<T, Refusal>;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool onlyBlanks(std::string_view text) { return skipBlanks(text).empty(); }

Item<float> numberItemOfLine(std::string_view line) {
  const NumberLine number = readNumberLine(line);
  if (number.value) return *number.value;
  return Refusal{number.message};
}

Item<std::string> textItemOfLine(std::string_view line) {
  line = skipBlanks(line);
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    const std::size_t close = line.find('"');
    // With no closing quote the rest of the line is the item, trailing blanks included: "abc
    // followed by a blank gives abc and the blank.
    if (close == std::string_view::npos) return std::string(line);
    if (!onlyBlanks(line.substr(close + 1))) return Refusal{};
    return std::string(line.substr(0, close));
  }
  // A comma would start a second item, and only one is asked for.
  if (line.find(',') != std::string_view::npos) return Refusal{};
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return std::string(line);
}

template <typename T>
T promptedInput(Terminal& terminal, std::string_view prompt, Item<T> (*readItem)(std::string_view)) {
  Canvas& canvas = terminal.canvas;
  for (;;) {
    writeCharacters(canvas, prompt);
    writeCharacters(canvas, "? ");
    const std::string line = readLine(terminal);
    Item<T> item = readItem(line);
    if (T* value = std::get_if<T>(&item)) return std::move(*value);
    const Refusal& refusal = std::get<Refusal>(item);
    if (!refusal.message.empty()) {
      newLine(canvas);
      writeCharacters(canvas, refusal.message);
    }
    // With no message this leaves a blank row under the typed line; after a message it ends the
    // message's row.
    newLine(canvas);
    writeCharacters(canvas, "Redo from start");
    newLine(canvas);
  }
}

}  // namespace

std::string pollKey(Terminal& terminal) {
  terminal.platform.display.present(terminal.canvas);
  KeyEvent event = terminal.platform.keyboard.take();
  // The break leaves from here as a ProgramEnd exception, so its event never reaches the return
  // below as a key.
  if (event.kind == KeyEvent::Kind::Break) breakStop(terminal);
  if (event.kind == KeyEvent::Kind::None) {
    terminal.platform.keyboard.idle();
    return {};
  }
  return event.code;
}

// Needs no idling of its own, since pollKey idles before it returns the empty string.
std::string waitKey(Terminal& terminal) {
  for (;;) {
    std::string key = pollKey(terminal);
    if (!key.empty()) return key;
  }
}

KeyEvent nextKeyEvent(Terminal& terminal) {
  for (;;) {
    terminal.platform.display.present(terminal.canvas);
    KeyEvent event = terminal.platform.keyboard.take();
    if (event.kind != KeyEvent::Kind::None) return event;
    terminal.platform.keyboard.idle();
  }
}

float inputNumber(Terminal& terminal, std::string_view prompt) {
  return promptedInput<float>(terminal, prompt, numberItemOfLine);
}

std::string inputText(Terminal& terminal, std::string_view prompt) {
  return promptedInput<std::string>(terminal, prompt, textItemOfLine);
}

}  // namespace sarvelina
