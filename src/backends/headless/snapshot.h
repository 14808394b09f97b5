// Indexed PNG snapshots of the page: writing them, and reading them back for tests.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "backends/shared/palette.h"

namespace sarvelina {

class Canvas;

struct Snapshot {
  std::array<std::uint8_t, 640 * 200> pixels{};  // page values, row by row
  std::array<std::uint32_t, 16> palette{};       // 0xRRGGBB shown for each value
  std::map<std::string, std::string> text;       // tEXt chunks: cursor, foreground, background
  std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * 640 + x)]; }
};

// The page as a 640 x 200 colour-type-3 PNG file's bytes; throws std::runtime_error.
std::string encodeSnapshot(const Canvas& page);
// Writes that PNG with the program's file writer; throws std::runtime_error
// (a WriteError naming the path where the file could not be written).
void writeSnapshot(const Canvas& page, const std::string& path);
// Reads a PNG written by writeSnapshot; throws std::runtime_error.
Snapshot readSnapshot(const std::string& path);

}  // namespace sarvelina
