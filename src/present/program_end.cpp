// STUB
#include "present/program_end.h"

#include "present/terminal.h"

namespace sarvelina {

// Must leave by the throw: returning from a function declared [[noreturn]] is undefined behaviour.
void endProgram(Terminal&) { throw ProgramEnd{0}; }
void fatalStop(Terminal&, std::string_view, int, std::uint16_t) { throw ProgramEnd{0}; }
void breakStop(Terminal&) { throw ProgramEnd{0}; }

}  // namespace sarvelina
