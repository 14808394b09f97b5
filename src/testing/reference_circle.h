// Test support: the page's circle worked out from its definition, with none
// of the canvas's drawing code, so the two cannot agree on a fault.
//
// A circle of radius r holds the whole-number points (x, y) around its
// centre where the larger of |x| and |y| is the whole number nearest the
// true circle at the smaller one: |hi - sqrt(r² - lo²)| < 1/2, which never
// ties because r² - lo² is whole. The page's pixels are taller than wide, so
// each point then moves to the row y * 107 / 256, rounded half up, keeping
// its side of the centre.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace sarvelina::expected {

// The circle's pixels as (x, y), on the page or not.
inline std::set<std::pair<int, int>> circlePixels(int cx, int cy, int r) {
  const auto squeezed = [](int y) {
    const int row = (107 * std::abs(y) + 128) / 256;
    return y < 0 ? -row : row;
  };
  std::set<std::pair<int, int>> pixels;
  for (int x = -r; x <= r; ++x)
    for (int y = -r; y <= r; ++y) {
      const int lo = std::min(std::abs(x), std::abs(y));
      const int hi = std::max(std::abs(x), std::abs(y));
      const int rest = r * r - lo * lo;  // hi² would be exact
      // (hi - 1/2)² < rest < (hi + 1/2)², in whole numbers; for hi = 0 only
      // rest = 0 lies within half of it.
      const bool nearest = (hi == 0 ? rest == 0 : hi * hi - hi < rest && rest <= hi * hi + hi);
      if (nearest) pixels.insert({cx + x, cy + squeezed(y)});
    }
  return pixels;
}

}  // namespace sarvelina::expected
