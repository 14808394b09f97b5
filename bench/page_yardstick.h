// The yardstick every screen is measured against: one plain write of the
// whole page, timed in the same process and interleaved with the screen, so
// that both see the same processor, caches and neighbours.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace sarvelina {

// Times batches of the draw against batches of page writes, one pair per
// benchmark iteration, and reports the median ratio of the pairs ("x_page"),
// the spread of the middle half of the ratios around it ("spread_pct") and
// the heap allocations per draw ("allocs"). The reported time is one draw.
void measureAgainstPageWrite(benchmark::State& state, const std::function<void()>& prepareBatch,
                             const std::function<void()>& draw);

// Draws in one batch, and pairs per measurement.
inline constexpr int kBatch = 100;
inline constexpr int kPairs = 151;

}  // namespace sarvelina
