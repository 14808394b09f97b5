// Heap allocations made by the whole process so far, counted by a replaced
// global operator new (allocation_count.cpp).
#pragma once

#include <cstdint>

namespace sarvelina {

std::uint64_t allocationsSoFar();

}  // namespace sarvelina
