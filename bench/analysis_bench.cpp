// The arithmetic behind the two analysis screens, computed afresh on every
// visit; the screens themselves are in screen_ratios_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_program.h"
#include "circuit/operating_point.h"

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

}  // namespace
}  // namespace sarvelina
