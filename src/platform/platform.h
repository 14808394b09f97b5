// The seam between the program and the outside world. Screens and services
// reach the display, the keyboard, the console, the clock and the disk only
// through these interfaces; each backend (headless, window) implements them.
//
// A backend ends the program from outside (its window closed, its script
// used up) by throwing ProgramEnd (platform/program_end.h) from the calls
// that say so below; no other call here throws.
#pragma once

#include <string>
#include <string_view>

namespace sarvelina {

class Canvas;
class FileSystem;

// What one look at the keyboard queue found.
struct KeyEvent {
  enum class Kind { None, Key, Break };
  Kind kind = Kind::None;
  // For Kind::Key: one character code, or "\0" followed by the scan code.
  std::string code;
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the page with its palette applied; cheap when nothing has changed.
  // Throws nothing.
  virtual void present(const Canvas& page) = 0;
  // Gives the display back at the very end; the page disappears. Throws nothing.
  virtual void giveBack(const Canvas& page) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Returns the next waiting key (or the break) without waiting, Kind::None
  // if nothing waits; throws ProgramEnd when the backend ends the program.
  virtual KeyEvent take() = 0;
  // Drops every key that is waiting now. Throws nothing.
  virtual void discardWaiting() = 0;
  // Blocks briefly on the event queue; called after a look that found
  // nothing. Throws ProgramEnd when the backend ends the program.
  virtual void idle() = 0;
};

class Console {
 public:
  virtual ~Console() = default;
  // Writes console text; each "\n" is one line end. Throws nothing.
  virtual void write(std::string_view text) = 0;
  // Sounds the refusal beep (silent where there is no sound). Throws nothing.
  virtual void beep() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Waits about this many milliseconds (a backend without a user may skip
  // it); throws ProgramEnd when the backend ends the program meanwhile.
  virtual void pause(int milliseconds) = 0;
};

// The services of one backend, handed to the program as a bundle.
struct Platform {
  Display& display;
  Keyboard& keyboard;
  Console& console;
  Clock& clock;
  FileSystem& files;
};

// The program as a backend runs it: on the backend's services, returning
// the exit status. Each app hands its backend the program this way, so no
// backend depends on the program.
using ProgramMain = int (*)(Platform& platform);

}  // namespace sarvelina
