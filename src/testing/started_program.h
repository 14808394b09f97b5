// For tests: the program as it stands before its first screen, the
// application on the test twin of the platform with start-up run, and its
// page at hand. Screens are drawn into it and keys typed to it.
#pragma once

#include <gtest/gtest.h>

#include "application/application.h"
#include "application/startup.h"
#include "device/canvas.h"
#include "testing/test_platform.h"

namespace sarvelina {

// Base is the GoogleTest fixture to build on (::testing::TestWithParam<T>
// for a table of cases).
template <typename Base = ::testing::Test>
class StartedProgramOn : public Base {
 protected:
  void SetUp() override { startUp(app); }

  TestPlatform test;
  Application app{test.platform()};
  Canvas& canvas = app.terminal.canvas;
};

using StartedProgram = StartedProgramOn<>;

}  // namespace sarvelina
