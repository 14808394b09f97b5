// The 16 colours a colour number shows as, the same in every front end.
#pragma once

#include <cstdint>

namespace sarvelina {

// The displayed colour (0xRRGGBB) of a colour number 0-15; throws
// std::out_of_range for any other number.
std::uint32_t colourRgb(int colourNumber);

}  // namespace sarvelina
