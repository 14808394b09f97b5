// The presentation services' state: the page with its cursor, and the
// platform it is shown on. Owned by the application core, passed by reference.
#pragma once

#include "platform/platform.h"
#include "present/canvas.h"

namespace sarvelina {

struct Terminal {
  explicit Terminal(Platform& p) : platform(p) {}
  Canvas canvas;
  Platform& platform;
  // The line number of the section of the program now running; a fatal stop
  // names it. Each screen sets its own on entry, the key loop sets 10.
  int section = 0;
};

}  // namespace sarvelina
