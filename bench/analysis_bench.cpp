// Drawing time of the load-line graph and the solution panel, each with its
// operating point computed afresh as on every visit. The yardstick, one plain
// write of the whole page, is PlainPageWrite in screens_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/analysis_screens.h"
#include "bench_program.h"
#include "model/operating_point.h"

namespace sarvelina {
namespace {

void OperatingPointComputation(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  for (auto _ : state) {
    OperatingPoint point = computeOperatingPoint(program->app.values);
    computeStaticLine(program->app.values, point);
    benchmark::DoNotOptimize(point);
  }
}
BENCHMARK(OperatingPointComputation);

BENCHMARK(ScreenDrawing<LoadLineScreen>)->Name("LoadLineScreenDrawing");

// A key is typed before each visit so that the wait ends at once. The panel
// goes over the previous visit's page, where the fill finds its colour at
// the seed, as it does after the graph.
void SolutionScreenDrawing(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  for (auto _ : state) {
    program->test.type(" ");
    SolutionScreen(program->app);
    benchmark::DoNotOptimize(program->app.terminal.canvas.pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SolutionScreenDrawing);

}  // namespace
}  // namespace sarvelina
