// Reading the keyboard without waiting, and the prompted line input.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace sarvelina {

struct Terminal;

// The KeyString: empty when no key waits, one character, or "\0" and a scan
// code. Never waits (the platform may block briefly when nothing is there).
// Ctrl+Break stops the program from here.
std::string pollKey(Terminal& terminal);

// Polls until a key arrives and returns it (the key waits of the screens).
std::string waitKey(Terminal& terminal);

// Looks at the keyboard, showing the page before every look, until a key or
// the break arrives, and returns it without acting on the break: the line
// editor and the final key wait of a stop decide what a break means there.
KeyEvent nextKeyEvent(Terminal& terminal);

// Writes the prompt and "? ", reads one line with the line editor and returns
// the number; a line that is not one number is refused with "Redo from start"
// and asked again.
float inputNumber(Terminal& terminal, std::string_view prompt);
// As inputNumber for one text item (quotes, commas, trailing blanks removed).
std::string inputText(Terminal& terminal, std::string_view prompt);

}  // namespace sarvelina
