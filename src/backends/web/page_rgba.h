// The page in the RGBA bytes a <canvas> takes, palette applied: as drawn
// (640 x 200) and at its shown 4:3 shape (640 x 480).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sarvelina {

class Canvas;

// Converts the text-row bands set in `bands` (bit 0 the top one, as the
// page's record counts them) into `out`, which holds 640 x 200 x 4 bytes.
void pageToRgba(const Canvas& page, std::uint32_t bands, std::span<std::uint8_t> out);
// The 640 x 200 RGBA page as 640 x 480, each row repeated as the window scales it.
std::vector<std::uint8_t> shownRgba(std::span<const std::uint8_t> pageRgba);

}  // namespace sarvelina
