// Once the program has started, drawing a screen takes nothing from the
// heap: number texts and padded titles are made in place. The whole test
// program counts its allocations through a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "analysis/analysis_screens.h"
#include "diagrams/schematic_screens.h"
#include "model/application.h"
#include "model/startup.h"
#include "testing/test_platform.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace sarvelina {
namespace {

struct Screen {
  const char* name;
  void (*draw)(Application&);
};

constexpr Screen kScreens[] = {
    {"complete circuit", CompleteCircuitScreen}, {"DC circuit", DcCircuitScreen},
    {"AC circuit", AcCircuitScreen},             {"load lines", LoadLineScreen},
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
      const std::uint64_t before = allocations.load();
      screen.draw(app);
      EXPECT_EQ(allocations.load() - before, 0u) << screen.name << ", round " << round + 1;
    }
  }
}

TEST(ScreenAllocations, TheCountSeesAnAllocation) {
  const std::uint64_t before = allocations.load();
  auto* const box = new int(7);
  EXPECT_EQ(allocations.load() - before, 1u);
  delete box;
}

}  // namespace
}  // namespace sarvelina
