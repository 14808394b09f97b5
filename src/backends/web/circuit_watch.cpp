/*
 * Compares each new reading with a kept copy of the last one reported; an empty reading leaves
 * that copy untouched.
 */
#include "backends/web/circuit_watch.h"

#include <cstring>

namespace sarvelina {

bool CircuitWatch::changed() {
  if (read_ == nullptr) return false;
  const std::optional<CircuitNumbers> now = read_();
  if (!now) return false;
  // Comparing the floats with == would report an unchanged NaN at every call.
  if (seen_ && std::memcmp(now->data(), numbers_.data(), sizeof numbers_) == 0) return false;
  numbers_ = *now;
  seen_ = true;
  return true;
}

}  // namespace sarvelina
