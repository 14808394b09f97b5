// The page's size in pixels, its text grid in cells of 8 x 8 pixels, and
// how a glyph is drawn into a cell.
#pragma once

namespace sarvelina {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 200;
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellSize = 8;

// How a glyph meets its cell: opaque sets all 64 pixels, exclusive-or flips
// the ink pixels only.
enum class GlyphMode { Opaque, ExclusiveOr };

}  // namespace sarvelina
