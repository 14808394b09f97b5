// True-colour PNG images: the pictures drawn by the plot renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sarvelina {

struct RgbPixels {
  int width = 0;
  int height = 0;
  const std::uint32_t* rows = nullptr;  // 0x??RRGGBB a pixel, row by row
  std::size_t stride = 0;               // pixels from one row's start to the next
};

// The PNG file's bytes (8-bit RGB); `subject` names the image in the error,
// "cannot encode the <subject>: ..."; throws std::runtime_error.
std::string encodeRgbPng(const RgbPixels& pixels, std::string_view subject);

}  // namespace sarvelina
