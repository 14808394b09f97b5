/*
 * Drives the watch through a reader that returns one shared variable: the first test edits it
 * between polls, and each true result becomes the baseline for the next comparison.
 */
#include "backends/web/circuit_watch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace sarvelina {
namespace {

// CircuitReader is a plain function pointer and carries no state, so the value lives at namespace
// scope.
std::optional<CircuitNumbers> held;
std::optional<CircuitNumbers> readHeld() { return held; }

TEST(CircuitWatch, HandsOnTheFirstCircuitAndThenOnlyChanges) {
  held = std::nullopt;
  CircuitWatch watch(readHeld);
  EXPECT_FALSE(watch.changed()) << "no run holds a circuit yet";

  // The ten values not given are zero, so slot 14 starts as the +0 that -0 later replaces.
  held = CircuitNumbers{50000, 10000, 1000, 4700, 10000};
  EXPECT_TRUE(watch.changed());
  EXPECT_EQ(watch.numbers()[0], 50000);
  EXPECT_FALSE(watch.changed()) << "a key that changed no value";

  held->at(14) = -0.0f;
  EXPECT_TRUE(watch.changed()) << "-0 over 0 is a value typed in";
  EXPECT_TRUE(std::signbit(watch.numbers()[14]));

  held->at(3) = std::nanf("");
  EXPECT_TRUE(watch.changed());
  EXPECT_FALSE(watch.changed()) << "the same NaN again";

  const CircuitNumbers before = watch.numbers();
  held = std::nullopt;
  EXPECT_FALSE(watch.changed()) << "between runs";
  EXPECT_EQ(std::memcmp(watch.numbers().data(), before.data(), sizeof before), 0);
}

TEST(CircuitWatch, WithoutAReaderNothingChanges) {
  CircuitWatch watch(nullptr);
  EXPECT_FALSE(watch.changed());
}

}  // namespace
}  // namespace sarvelina
