// The canvas against a reference that draws each operation pixel by pixel
// from its definition and shares none of its code: random runs of drawing
// must leave the same pixels and text on both, whatever the canvas defers,
// skips or copies from its caches, and a display that takes only the bands
// the canvas says changed must show the page as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "testing/canvas_pair.h"

namespace sarvelina {
namespace {

TEST(CanvasReferenceTest, RandomRunsLookAsDrawnPixelByPixel) {
  const expected::Images images;
  for (std::uint32_t seed = 1; seed <= 600; ++seed) {
    std::mt19937 random(seed);
    expected::CanvasPair run(images,
                             [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); });
    for (int n = 0; n < 24 && run.failure().empty(); ++n) run.step();
    const std::string differs = run.failure().empty() ? run.compare() : run.failure();
    ASSERT_EQ(differs, "") << "seed " << seed;
  }
}

}  // namespace
}  // namespace sarvelina
