// Every screen as a multiple of one plain write of the whole page, each
// screen drawn over the page its previous visit left, as a user going back
// to it sees it drawn, and then read as a display reads it, so that a write
// the page still owes is counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/analysis_screens.h"
#include "bench_program.h"
#include "diagrams/schematic_screens.h"
#include "page_yardstick.h"

namespace sarvelina {
namespace {

// Draws the screen and reads the page, as the window does after each key.
template <void (*screen)(Application&)>
void shown(Application& app) {
  screen(app);
  benchmark::DoNotOptimize(app.terminal.canvas.pixels().data());
}

template <void (*screen)(Application&)>
void ScreenAgainstPageWrite(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  screen(program->app);
  measureAgainstPageWrite(
      state, [] {}, [&] { shown<screen>(program->app); });
}

// The panel waits for a key after drawing; a batch's keys are typed before
// the batch, so each wait ends at once.
void SolutionAgainstPageWrite(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  program->test.type(" ");
  SolutionScreen(program->app);
  const std::string keys(kBatch, ' ');
  measureAgainstPageWrite(
      state, [&] { program->test.type(keys); }, [&] { shown<SolutionScreen>(program->app); });
}

// The three schematics in turn, as a user going through the menu sees them:
// each is drawn over the one before, which shares its menu but not its
// drawing. Reported per screen.
void SchematicsInTurnAgainstPageWrite(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  int next = 0;
  measureAgainstPageWrite(
      state, [] {},
      [&] {
        switch (next) {
          case 0:
            shown<CompleteCircuitScreen>(program->app);
            break;
          case 1:
            shown<DcCircuitScreen>(program->app);
            break;
          default:
            shown<AcCircuitScreen>(program->app);
            break;
        }
        next = (next + 1) % 3;
      });
}

#define SCREEN_RATIO(name) ->Name(name)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMicrosecond)

BENCHMARK(ScreenAgainstPageWrite<LoadLineScreen>) SCREEN_RATIO("LoadLines_key4");
BENCHMARK(SolutionAgainstPageWrite) SCREEN_RATIO("Solution_key5");
BENCHMARK(ScreenAgainstPageWrite<CompleteCircuitScreen>) SCREEN_RATIO("CompleteCircuit_key1");
BENCHMARK(ScreenAgainstPageWrite<DcCircuitScreen>) SCREEN_RATIO("DcCircuit_key2");
BENCHMARK(ScreenAgainstPageWrite<AcCircuitScreen>) SCREEN_RATIO("AcCircuit_key3");
BENCHMARK(SchematicsInTurnAgainstPageWrite) SCREEN_RATIO("SchematicsInTurn_keys123");

}  // namespace
}  // namespace sarvelina
