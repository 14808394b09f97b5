// The stores the raster operations share: runs of one value and short
// copies, written inline where a library call would cost more.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarvelina::raster {

// Runs at least this long go to the library's memset, which picks the
// widest stores the processor has; shorter ones are written inline, where a
// call would cost more than the stores.
inline constexpr int kLongRun = 128;

inline void store8(std::uint8_t* at, std::uint64_t lanes) { std::memcpy(at, &lanes, sizeof lanes); }
inline std::uint64_t load8(const std::uint8_t* at) {
  std::uint64_t lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

// Writes count pixels of one value: the last store of each width may overlap
// the one before it, so no run ends in a byte-by-byte tail.
inline void writeRun(std::uint8_t* pixels, int count, std::uint8_t value) {
  if (count >= kLongRun) {
    std::memset(pixels, value, static_cast<std::size_t>(count));
    return;
  }
  const std::uint64_t lanes = 0x0101010101010101u * value;
  if (count >= 16) {
#if defined(__SSE2__)
    const __m128i wide = _mm_set1_epi8(static_cast<char>(value));
    for (int i = 0; i + 16 <= count; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), wide);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + count - 16), wide);
#else
    for (int i = 0; i + 8 <= count; i += 8) store8(pixels + i, lanes);
    store8(pixels + count - 8, lanes);
#endif
  } else if (count >= 8) {
    store8(pixels, lanes);
    store8(pixels + count - 8, lanes);
  } else if (count >= 4) {
    const auto four = static_cast<std::uint32_t>(lanes);
    std::memcpy(pixels, &four, sizeof four);
    std::memcpy(pixels + count - 4, &four, sizeof four);
  } else {
    for (int i = 0; i < count; ++i) pixels[i] = value;
  }
}

}  // namespace sarvelina::raster
