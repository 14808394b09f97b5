// The cost of turning numbers into text and back: a value the screens show
// (few digits), the values with the longest exact expansions (the smallest
// and the largest), and reading back a circuit file's field.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <limits>
#include <string>

#include "numbers/format_number.h"
#include "numbers/number_text.h"

namespace sarvelina {
namespace {

void FormatNumber(benchmark::State& state, float value) {
  for (auto _ : state) {
    std::string text = formatNumber(value);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(FormatNumber, Resistor, 50000.0f);
BENCHMARK_CAPTURE(FormatNumber, Current, 0.0011734104f);
BENCHMARK_CAPTURE(FormatNumber, SmallestDenormal, std::numeric_limits<float>::denorm_min());
BENCHMARK_CAPTURE(FormatNumber, Largest, FLT_MAX);

void ScanNumber(benchmark::State& state, std::string text) {
  for (auto _ : state) {
    NumberScan scan = scanNumber(text);
    benchmark::DoNotOptimize(scan);
  }
}
BENCHMARK_CAPTURE(ScanNumber, FileField, std::string(" 1.234568E-03"));
BENCHMARK_CAPTURE(ScanNumber, ThousandDigits, std::string(1000, '7') + "E-990");

}  // namespace
}  // namespace sarvelina
