// The started program every screen benchmark draws into: the application on
// the test twin of the platform, with start-up run once so that the records
// hold the values the screens draw from.
#pragma once

#include "application/application.h"
#include "testing/test_platform.h"

namespace sarvelina {

struct Program {
  Program() { startUp(app); }
  TestPlatform test;
  Application app{test.platform()};
};

}  // namespace sarvelina
