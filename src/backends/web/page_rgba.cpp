/*
 * Turns the page's colour indices into RGBA bytes in two steps: pageToRgba refreshes the chosen
 * bands of a 640 x 200 buffer, and shownRgba stretches a whole buffer of that size to 480 rows.
 */
#include "backends/web/page_rgba.h"

#include <algorithm>
#include <array>

#include "backends/shared/page_view.h"
#include "device/canvas.h"
#include "device/page_geometry.h"

namespace sarvelina {

void pageToRgba(const Canvas& page, std::uint32_t bands, std::span<std::uint8_t> out) {
  const std::array<std::uint32_t, 16> colours = shownColours(page);
  const std::uint8_t* const pixels = page.pixels().data();
  constexpr std::size_t kBandPixels = std::size_t{kCellSize} * kPageWidth;
  for (std::size_t band = 0; band < kTextRows; ++band) {
    // A skipped band keeps the bytes already in out, so a partial update needs the buffer of the
    // earlier drawing.
    if (((bands >> band) & 1u) == 0) continue;
    auto next = out.begin() + static_cast<std::ptrdiff_t>(band * kBandPixels * 4);
    for (std::size_t i = band * kBandPixels; i < (band + 1) * kBandPixels; ++i, next += 4) {
      // The mask keeps the index within the 16 colours.
      const std::uint32_t argb = colours[pixels[i] & 0x0F];
      // Red sits in bits 16 to 23: 0x00AA5500 is written as AA, 55, 00, then an opaque alpha.
      next[0] = static_cast<std::uint8_t>(argb >> 16);
      next[1] = static_cast<std::uint8_t>(argb >> 8);
      next[2] = static_cast<std::uint8_t>(argb);
      next[3] = 0xFF;
    }
  }
}

std::vector<std::uint8_t> shownRgba(std::span<const std::uint8_t> pageRgba) {
  std::vector<std::uint8_t> shown(std::size_t{kShownWidth} * kShownHeight * 4);
  const std::size_t rowBytes = std::size_t{kPageWidth} * 4;
  for (int row = 0; row < kShownHeight; ++row) {
    // The width stays the same, so whole rows of 2560 bytes are copied.
    const auto from = pageRgba.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(pageRowAt(row, kShownHeight)) * rowBytes);
    std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
              shown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes));
  }
  return shown;
}

}  // namespace sarvelina
