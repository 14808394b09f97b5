// The presentation services' state: the page with its cursor, and the
// platform it is shown on. Owned by the application core, passed by reference.
#pragma once

#include "device/canvas.h"
#include "device/frame_cache.h"
#include "platform/platform.h"

namespace sarvelina {

struct Terminal {
  explicit Terminal(Platform& p) : platform(p) {}
  Canvas canvas;
  Platform& platform;
  // The stop line: the line number a fatal stop names, that of the part of
  // the program now running. Each screen sets its own on entry, the key
  // loop sets 10.
  int stopLine = 0;
  // The constant frame of the screen drawn last that has one.
  FrameCache frames;
};

}  // namespace sarvelina
