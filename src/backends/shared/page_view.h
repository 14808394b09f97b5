// How the page is laid out in the window, free of SDL so that the window and
// the tools that check its pictures agree on every pixel.
//
// The page was made for a 4:3 screen: its 640 x 200 pixels are each 2.4
// times as tall as wide, so it is shown as a 4:3 picture, as large as the
// window allows, centred, with black bars on the two sides that are left over.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sarvelina {

class Canvas;

// The page at its shown shape, one pixel per page column.
inline constexpr int kShownWidth = 640;
inline constexpr int kShownHeight = 480;

struct ViewRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

struct WindowSize {
  int w = 0;
  int h = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Where the page goes in an output of this many pixels.
ViewRect pageViewport(int outputWidth, int outputHeight);

// The window's first size on a desktop whose free area is this large
// (0 x 0 when unknown): 1280 x 960 where it fits, else the largest of a few
// nearly-whole scales of 640 x 480, else whatever 4:3 size fits.
WindowSize defaultWindowSize(int usableWidth, int usableHeight);

// The page row shown at this row of a picture of the given height
// (nearest neighbour, as the window scales).
int pageRowAt(int shownRow, int shownHeight);

// The page column shown at this column of a picture of the given width, by
// the same rule.
int pageColumnAt(int shownColumn, int shownWidth);

// The displayed colour of every pixel value, 0xFFRRGGBB, palette applied.
std::array<std::uint32_t, 16> shownColours(const Canvas& page);

// The page as 640 x 200 0xFFRRGGBB pixels, row by row.
void pageToArgb(const Canvas& page, std::span<std::uint32_t> out);

}  // namespace sarvelina
