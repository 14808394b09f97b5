// How fast the runner checks a script before it runs anything: a long one
// of plain keys, and one of named keys, line ends and accented letters.
// The rate is in keys (script items) a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "backends/headless/script.h"

namespace sarvelina {
namespace {

constexpr std::int64_t kItems = 1'000'000;

std::string repeated(const std::string& piece, std::int64_t times) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(times));
  for (std::int64_t i = 0; i < times; ++i) text += piece;
  return text;
}

void checkScript(benchmark::State& state, const std::string& text, std::int64_t items) {
  for (auto _ : state) {
    const Script script(text);
    benchmark::DoNotOptimize(&script);
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ScriptCheckPlainKeys(benchmark::State& state) { checkScript(state, std::string(kItems, 'z'), kItems); }
BENCHMARK(ScriptCheckPlainKeys);

// Eight items a piece: a digit, two named keys, an accented letter, a break,
// a letter, a snapshot and a Ctrl key, with a line end.
void ScriptCheckMixedKeys(benchmark::State& state) {
  const std::string piece = "7{Enter}{Up}\xC3\xB3{Ctrl+Break}q{snap a}{Ctrl+Z}\n";
  checkScript(state, repeated(piece, kItems / 8), kItems);
}
BENCHMARK(ScriptCheckMixedKeys);

}  // namespace
}  // namespace sarvelina
