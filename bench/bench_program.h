// The started program every screen benchmark draws into: the application on
// the test twin of the platform, with start-up run once so that the records
// hold the values the screens draw from.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "model/application.h"
#include "testing/test_platform.h"

namespace sarvelina {

struct Program {
  Program() { startUp(app); }
  TestPlatform test;
  Application app{test.platform()};
};

// One screen drawn over and over into the same program, each pass over the
// page the previous one left.
template <void (*screen)(Application&)>
void ScreenDrawing(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  for (auto _ : state) {
    screen(program->app);
    benchmark::DoNotOptimize(program->app.terminal.canvas.pixels().data());
    benchmark::ClobberMemory();
  }
}

}  // namespace sarvelina
