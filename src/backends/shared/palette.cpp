/*
 * Turns a colour number into its 0xRRGGBB value by indexing a fixed table.
 */
#include "backends/shared/palette.h"

#include <array>
#include <stdexcept>
#include <string>

namespace sarvelina {

namespace {

constexpr std::array<std::uint32_t, 16> kColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

std::uint32_t colourRgb(const int colourNumber) {
  // Negative numbers are refused before the cast, which would turn -1 into a huge index past the
  // table's end.
  if (colourNumber < 0 || colourNumber >= static_cast<int>(kColours.size())) {
    throw std::out_of_range("colour number " + std::to_string(colourNumber));
  }
  return kColours[static_cast<std::size_t>(colourNumber)];
}

}  // namespace sarvelina
