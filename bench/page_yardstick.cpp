/*
 * Each benchmark iteration times a batch of whole-page memset calls, then a batch of draws, and
 * keeps the ratio of the two times. After the loop, quantiles reduce the ratios to counters, so a
 * few disturbed pairs hardly move the result. The iteration time is set by hand, so a benchmark
 * must be registered with UseManualTime for it to be reported.
 */
#include "page_yardstick.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/canvas.h"
#include "testing/counted_allocations.h"  // the benchmark program's one counting operator new

namespace sarvelina {

namespace {

// Called through a pointer the compiler cannot see through, so the page
// write stays one real library call however the benchmark is built.
void* (*volatile const pageWrite)(void*, int, std::size_t) = std::memset;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Interpolates between the two nearest ranks: with 151 ratios, q = 0.25 gives at = 37.5, halfway
// between sorted[37] and sorted[38]. The vector is a copy, so the caller's order stays; it must
// not be empty, or size() - 1 wraps.
double quantile(std::vector<double> sorted, double q) {
  std::sort(sorted.begin(), sorted.end());
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

void measureAgainstPageWrite(benchmark::State& state, const std::function<void()>& prepareBatch,
                             const std::function<void()>& draw) {
  static std::array<std::uint8_t, kPageWidth * kPageHeight> page;
  std::vector<double> ratios;
  ratios.reserve(kPairs);
  std::uint64_t allocations = 0;
  int value = 0;
  for (auto _ : state) {
    const Clock::time_point writes = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      pageWrite(page.data(), value, page.size());
      value = (value + 1) & 15;
      benchmark::ClobberMemory();
    }
    const double writeTime = secondsSince(writes);

    // Runs before the allocation count and the clock are read, so its cost enters neither.
    prepareBatch();
    const std::uint64_t allocationsBefore = allocationsSoFar();
    const Clock::time_point draws = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      draw();
      benchmark::ClobberMemory();
    }
    const double drawTime = secondsSince(draws);
    allocations += allocationsSoFar() - allocationsBefore;

    // Both batches make kBatch calls, so this is also the ratio per call.
    ratios.push_back(drawTime / writeTime);
    state.SetIterationTime(drawTime / kBatch);
  }
  const double median = quantile(ratios, 0.5);
  state.counters["x_page"] = median;
  state.counters["spread_pct"] = 100.0 * (quantile(ratios, 0.75) - quantile(ratios, 0.25)) / median;
  state.counters["allocs"] = static_cast<double>(allocations) / (static_cast<double>(ratios.size()) * kBatch);
}

}  // namespace sarvelina
