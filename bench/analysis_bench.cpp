// Drawing time of the load-line graph and the solution panel, each with its
// operating point computed afresh as on every visit, against one plain write
// of the whole page.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/analysis_screens.h"
#include "analysis/operating_point.h"
#include "core/application.h"
#include "platform/test_platform.h"

namespace sarvelina {
namespace {

struct Program {
  Program() { startUp(app); }
  TestPlatform test;
  Application app{test.platform()};
};

void AnalysisPlainPageWrite(benchmark::State& state) {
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
BENCHMARK(AnalysisPlainPageWrite);

void OperatingPointComputation(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  for (auto _ : state) {
    OperatingPoint point = computeOperatingPoint(program->app.values);
    computeStaticLine(program->app.values, point);
    benchmark::DoNotOptimize(point);
  }
}
BENCHMARK(OperatingPointComputation);

void LoadLineScreenDrawing(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  for (auto _ : state) {
    LoadLineScreen(program->app);
    benchmark::DoNotOptimize(program->app.terminal.canvas.pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LoadLineScreenDrawing);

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
