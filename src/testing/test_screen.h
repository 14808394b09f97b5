// For tests: a page and its keyboard on the test twin of the platform, with
// the text of a page row at hand. Keys are typed ahead through `test`.
#pragma once

#include <string>

#include "device/canvas.h"
#include "present/terminal.h"
#include "present/text.h"
#include "testing/test_platform.h"

namespace sarvelina {

struct Screen {
  TestPlatform test;
  Terminal terminal{test.platform()};
  Canvas& canvas = terminal.canvas;
  std::string row(int r) const { return pageRow(canvas, r); }
};

}  // namespace sarvelina
