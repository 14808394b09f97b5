// Once the program has started, drawing a screen takes nothing from the
// heap: number texts and padded titles are made in place. The whole test
// program counts its allocations through a replaced operator new.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "analysis/analysis_screens.h"
#include "application/application.h"
#include "application/startup.h"
#include "diagrams/schematic_screens.h"
#include "testing/counted_allocations.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

struct Screen {
  const char* name;
  void (*draw)(Application&);
};

constexpr Screen kScreens[] = {
    {"complete circuit", CompleteCircuitScreen},
    {"DC circuit", DcCircuitScreen},
    {"AC circuit", AcCircuitScreen},
    {"load lines", LoadLineScreen},
    {"solution", SolutionScreen},
};

TEST(ScreenAllocations, NoScreenAllocatesOnceTheProgramHasStarted) {
  TestPlatform test;
  Application app(test.platform());
  startUp(app);
  test.type(std::string(2 * std::size(kScreens), ' '));  // the solution's waits, typed ahead
  // Twice round, so that each screen is drawn first over another's page and
  // then, with its frame kept, over its own kind of page again.
  for (int round = 0; round < 2; ++round) {
    for (const Screen& screen : kScreens) {
      const std::uint64_t before = allocationsSoFar();
      screen.draw(app);
      EXPECT_EQ(allocationsSoFar() - before, 0u) << screen.name << ", round " << round + 1;
    }
  }
}

TEST(ScreenAllocations, TheCountSeesAnAllocation) {
  const std::uint64_t before = allocationsSoFar();
  auto* const box = new int(7);
  EXPECT_EQ(allocationsSoFar() - before, 1u);
  delete box;
}

}  // namespace
}  // namespace sarvelina
