#include "backends/shared/page_view.h"

#include <algorithm>
#include <stdexcept>

#include "backends/shared/palette.h"
#include "device/canvas.h"

namespace sarvelina {

namespace {

// Room left for the title bar and frame that the desktop adds around the window.
constexpr int kFrameAllowance = 48;

// n * num / den rounded to the nearest integer, for non-negative n.
int scaleRounded(int n, int num, int den) { return static_cast<int>((2LL * n * num + den) / (2LL * den)); }

// Nearest neighbour: each shown pixel takes the page pixel under its centre.
int pageIndexAt(int shown, int shownSize, int pageSize) {
  const long long index = (2LL * shown + 1) * pageSize / (2LL * shownSize);
  return static_cast<int>(std::clamp<long long>(index, 0, pageSize - 1));
}

}  // namespace

ViewRect pageViewport(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  if (static_cast<long long>(outputWidth) * 3 >= static_cast<long long>(outputHeight) * 4) {
    const int w = std::min(outputWidth, scaleRounded(outputHeight, 4, 3));
    return {(outputWidth - w) / 2, 0, w, outputHeight};
  }
  const int h = std::min(outputHeight, scaleRounded(outputWidth, 3, 4));
  return {0, (outputHeight - h) / 2, outputWidth, h};
}

WindowSize defaultWindowSize(int usableWidth, int usableHeight) {
  constexpr WindowSize kPreferred{2 * kShownWidth, 2 * kShownHeight};
  if (usableWidth <= 0 || usableHeight <= 0) return kPreferred;
  const int roomHeight = usableHeight - kFrameAllowance;
  // Quarter steps keep the columns nearly even; whole steps would jump from
  // 1280 x 960 straight down to 640 x 480 on a common laptop screen.
  for (const int quarters : {8, 7, 6, 5, 4}) {
    const WindowSize size{kShownWidth * quarters / 4, kShownHeight * quarters / 4};
    if (size.w <= usableWidth && size.h <= roomHeight) return size;
  }
  const int h = std::max(240, std::min(roomHeight, scaleRounded(usableWidth, 3, 4)));
  return {scaleRounded(h, 4, 3), h};
}

int pageRowAt(int shownRow, int shownHeight) { return pageIndexAt(shownRow, shownHeight, kPageHeight); }

int pageColumnAt(int shownColumn, int shownWidth) { return pageIndexAt(shownColumn, shownWidth, kPageWidth); }

std::array<std::uint32_t, 16> shownColours(const Canvas& page) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t v = 0; v < colours.size(); ++v) colours[v] = 0xFF000000u | colourRgb(page.palette()[v]);
  return colours;
}

void pageToArgb(const Canvas& page, std::span<std::uint32_t> out) {
  if (out.size() < page.pixels().size()) throw std::invalid_argument("pageToArgb: the buffer is too small");
  const std::array<std::uint32_t, 16> colours = shownColours(page);
  std::transform(page.pixels().begin(), page.pixels().end(), out.begin(),
                 [&colours](std::uint8_t value) { return colours[value & 0x0F]; });
}

}  // namespace sarvelina
