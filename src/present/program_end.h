// How the program ends. Nothing calls exit(): every end unwinds to main as a
// ProgramEnd carrying the exit status, and main gives the display back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvelina {

struct Terminal;

// Thrown to unwind to main; the program's own ends all carry status 0.
struct ProgramEnd {
  int status;
};

// An error the program does not handle ("Division by zero", "File not
// found", ...). It unwinds to the application core, which hands it to
// fatalStop with the line number of the section that was running.
class RuntimeError {
 public:
  // site identifies the failing step; it becomes the offset of the address.
  RuntimeError(std::string message, std::uint16_t site) : message_(std::move(message)), site_(site) {}
  const std::string& message() const { return message_; }
  std::uint16_t site() const { return site_; }

 private:
  std::string message_;
  std::uint16_t site_;
};

// Menu key 9: does not return.
[[noreturn]] void endProgram(Terminal& terminal);

// Writes "<message> in line <line> of module SARVELIN at address SSSS:OOOO",
// an empty row and "Hit any key to return to system", waits for a key and
// ends. The address is the module's segment and the failing step's site.
[[noreturn]] void fatalStop(Terminal& terminal, std::string_view message, int line,
                            std::uint16_t site);

// The stop by Ctrl+Break: "*Break*" at the cursor, then as fatalStop from its
// "Hit any key" row on.
[[noreturn]] void breakStop(Terminal& terminal);

}  // namespace sarvelina
