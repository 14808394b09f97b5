// Drawing time of the three schematic screens, against one plain write of
// the whole page as the yardstick.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_program.h"
#include "diagrams/schematic_screens.h"

namespace sarvelina {
namespace {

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

BENCHMARK(ScreenDrawing<CompleteCircuitScreen>)->Name("CompleteCircuitScreen");
BENCHMARK(ScreenDrawing<DcCircuitScreen>)->Name("DcCircuitScreen");
BENCHMARK(ScreenDrawing<AcCircuitScreen>)->Name("AcCircuitScreen");

}  // namespace
}  // namespace sarvelina

