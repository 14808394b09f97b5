// --sweep NAME=FROM:TO:STEPS[:log]: one of the ten values taken through
// STEPS values from FROM to TO, both included, in equal steps or, with
// "log", in equal ratios.
#pragma once

#include <cstdint>
#include <string_view>

#include "solve/circuit_inputs.h"

namespace sarvelina::solve {

struct SweepSpec {
  const CircuitInput* input = nullptr;
  float from = 0;
  float to = 0;
  std::uint64_t steps = 1;
  bool geometric = false;
};

// Throws InputError for a bad name, number, count or a geometric sweep
// whose ends are zero or of opposite signs.
SweepSpec parseSweep(std::string_view text);

// The i-th value (0 .. steps-1): FROM + i × (TO − FROM) ÷ (STEPS − 1), or
// FROM × (TO ÷ FROM)^(i ÷ (STEPS − 1)), in double, rounded once to Single.
// The first is FROM and the last TO exactly.
float sweepValue(const SweepSpec& sweep, std::uint64_t i);

}  // namespace sarvelina::solve
