// The two exceptions that cross the seam. Nothing calls exit(): every end
// unwinds to main as a ProgramEnd carrying the exit status, and main gives
// the display back. A backend throws ProgramEnd to stop the program from
// outside (its script used up, its window closed); the program throws it
// at its own ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace sarvelina {

// Thrown to unwind to main; the program's own ends all carry status 0.
struct ProgramEnd {
  int status;
};

// An error the program does not handle ("Division by zero", "File not
// found", ...). It unwinds to the program's top, which hands it to
// fatalStop with the stop line of the part that was running.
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

}  // namespace sarvelina
