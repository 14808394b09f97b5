// Indexed-colour PNG images: the page snapshots of the runner and the
// window's pictures are both encoded here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sarvelina {

struct IndexedImage {
  int width = 0;
  int height = 0;
  int bitDepth = 4;                                        // bits per index in the file: 1, 2, 4 or 8
  std::span<const std::uint8_t> indices;                   // width x height palette indices, row by row, one per byte
  std::array<std::uint32_t, 16> palette{};                 // 0xRRGGBB of each index
  std::vector<std::pair<std::string, std::string>> texts;  // tEXt chunks (key, text), in this order
};

// The PNG file's bytes. `subject` names the image in the error, "cannot
// encode the <subject>: ..."; throws std::runtime_error (and
// std::invalid_argument where the indices do not match the size).
std::string encodeIndexedPng(const IndexedImage& image, std::string_view subject);

}  // namespace sarvelina
