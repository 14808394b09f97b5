// The exception that crosses the seam. Nothing calls exit(): every end
// unwinds to main as a ProgramEnd carrying the exit status, and main gives
// the display back. A backend throws ProgramEnd to stop the program from
// outside (its script used up, its window closed); the program throws it
// at its own ends.
#pragma once

namespace sarvelina {

// Thrown to unwind to main; the program's own ends all carry status 0.
struct ProgramEnd {
  int status;
};

}  // namespace sarvelina
