// The 8 x 8 code page 437 font. Row 0 is the top; bit 7 is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace sarvelina {

using Glyph = std::array<std::uint8_t, 8>;

const Glyph& glyph(std::uint8_t code);

}  // namespace sarvelina
