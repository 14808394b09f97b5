/*
 * Pins the RGB value of each colour number from 0 to 15, and that the numbers just outside both
 * ends throw instead of being wrapped or clamped into the range.
 */
#include "backends/shared/palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace sarvelina {
namespace {

TEST(ColourRgb, TheSixteenColours) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int v = 0; v < 16; ++v) EXPECT_EQ(colourRgb(v), expected[v]) << v;
  EXPECT_THROW(colourRgb(16), std::out_of_range);
  EXPECT_THROW(colourRgb(-1), std::out_of_range);
}

}  // namespace
}  // namespace sarvelina
