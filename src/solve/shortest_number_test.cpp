/*
 * Checks the trial method against std::to_chars, first on chosen edge values such as signed zero,
 * the smallest subnormals and the largest float, then on random bit patterns of both types.
 */
#include "solve/shortest_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace sarvelina::solve {
namespace {

// Calls to_chars directly instead of shortestNumber, which could itself be the trial method and
// would then be compared with itself.
template <typename T>
std::string toChars(T value) {
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return {text, result.ptr};
}

TEST(ShortestNumber, TrialWritesWhatToCharsWrites) {
  const float floats[] = {0.0f,          -0.0f,  1.0f,         50000.0f,     0.025f, 1.0909091f,
                          6.056339e-06f, 1e7f,   1.2345678e7f, 123456789.0f, 1e-45f, std::numeric_limits<float>::max(),
                          0.1f,          100.0f, 1e21f,        -3.5f};
  for (const float value : floats) EXPECT_EQ(shortestNumberByTrial(value), toChars(value)) << toChars(value);
  const double doubles[] = {0.0, 0.1, 1.0 / 3.0, 2.2250738585072014e-308, 5e-324, 1e22, 123456.789, -4.0};
  for (const double value : doubles) EXPECT_EQ(shortestNumberByTrial(value), toChars(value)) << toChars(value);

  // Numbers from every range of the formats, by their bits.
  std::mt19937_64 random(25);
  // The fixed seed repeats the same numbers on every run. Random bits spread over all exponents,
  // which uniformly drawn values would not.
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) {
      // ASSERT stops at the first mismatch, sparing thousands of similar messages.
      ASSERT_EQ(shortestNumberByTrial(f), toChars(f)) << toChars(f);
    }
    const double d = std::bit_cast<double>(random());
    if (std::isfinite(d)) {
      ASSERT_EQ(shortestNumberByTrial(d), toChars(d)) << toChars(d);
    }
  }
}

}  // namespace
}  // namespace sarvelina::solve
