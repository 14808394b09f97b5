// How the program stops on the page: its own end, the fatal stop of an
// unhandled error, and the break. Each ends by throwing ProgramEnd.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/program_end.h"

namespace sarvelina {

struct Terminal;

// Menu key 9: does not return.
[[noreturn]] void endProgram(Terminal& terminal);

// Writes "<message> in line <stopLine> of module SARVELIN at address SSSS:OOOO",
// an empty row and "Hit any key to return to system", waits for a key and
// ends. The address is the module's segment and the failing step's site.
[[noreturn]] void fatalStop(Terminal& terminal, std::string_view message, int stopLine, std::uint16_t site);

// The stop by Ctrl+Break: "*Break*" at the cursor, then as fatalStop from its
// "Hit any key" row on.
[[noreturn]] void breakStop(Terminal& terminal);

}  // namespace sarvelina
