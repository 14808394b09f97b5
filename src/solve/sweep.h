// --sweep NAME=FROM:TO:COUNT[:log]: one of the ten values taken through
// COUNT values from FROM to TO, both included, in equal steps or, with
// "log", in equal ratios.
#pragma once

#include <cstdint>
#include <string_view>

#include "solve/circuit_inputs.h"

namespace sarvelina::solve {

// The most values a sweep takes: ten million rows are minutes of output
// already, and a larger count is far likelier a slip than a wish.
inline constexpr std::uint64_t kMostSweepValues = 10'000'000;

struct SweepSpec {
  const CircuitInput* input = nullptr;
  float from = 0;
  float to = 0;
  std::uint64_t steps = 1;  // the count of values
  bool geometric = false;
};

// Throws InputError for a bad name, number, a count of 0, of more than
// kMostSweepValues or of 1 with FROM ≠ TO, or a geometric sweep whose ends
// are zero or of opposite signs.
SweepSpec parseSweep(std::string_view text);

// The i-th value (0 .. COUNT-1): FROM + i × (TO − FROM) ÷ (COUNT − 1), or
// FROM × (TO ÷ FROM)^(i ÷ (COUNT − 1)), in double, rounded once to Single.
// The first is FROM and the last TO exactly.
float sweepValue(const SweepSpec& sweep, std::uint64_t i);

}  // namespace sarvelina::solve
