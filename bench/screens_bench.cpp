// Drawing time of the three schematic screens, against one plain write of
// the whole page as the yardstick.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/application.h"
#include "diagrams/schematic_screens.h"
#include "platform/test_platform.h"

namespace sarvelina {
namespace {

struct Program {
  Program() { startUp(app); }
  TestPlatform test;
  Application app{test.platform()};
};

void PlainPageWrite(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  Canvas& canvas = program->app.terminal.canvas;
  int colour = 0;
  for (auto _ : state) {
    canvas.fillBox({0, 0}, {639, 199}, colour);
    colour = (colour + 1) & 15;
    benchmark::DoNotOptimize(canvas.pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainPageWrite);

template <void (*screen)(Application&)>
void Screen(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  for (auto _ : state) {
    screen(program->app);
    benchmark::DoNotOptimize(program->app.terminal.canvas.pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Screen<CompleteCircuitScreen>)->Name("CompleteCircuitScreen");
BENCHMARK(Screen<DcCircuitScreen>)->Name("DcCircuitScreen");
BENCHMARK(Screen<AcCircuitScreen>)->Name("AcCircuitScreen");

}  // namespace
}  // namespace sarvelina

