// Builds the desktop's pictures of the program from its own page, so that
// the icon and the screenshots are the program's drawing, not a redrawing:
//
//   sarvelina-art icon OUTDIR
//       runs start-up and writes the transistor image it captures as
//       OUTDIR/NxN.png for N in 16, 32, 48, 64, 128 and 256, and
//       OUTDIR/scalable.svg;
//   sarvelina-art web-icons OUTDIR
//       writes the browser page's app icons OUTDIR/icon-192.png and
//       OUTDIR/icon-512.png, the symbol inside the middle that a launcher's
//       mask of any shape keeps;
//   sarvelina-art screenshot SNAPSHOT OUT.png
//       writes a runner snapshot at the 4:3 shape the window shows, 1280 x 960.
//
// The page's pixels are 2.4 times as tall as wide; every picture made here
// keeps that shape. Exit status 0, or 1 with a message on a failure, or 2 on
// a usage error.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "application/application.h"
#include "application/startup.h"
#include "backends/headless/scripted_platform.h"
#include "backends/headless/snapshot.h"
#include "backends/png/indexed_png.h"
#include "backends/posix/file_writer.h"
#include "backends/posix/posix_file_system.h"
#include "backends/shared/page_view.h"
#include "backends/shared/palette.h"

namespace sarvelina {
namespace {

constexpr double kPixelAspect = 2.4;  // height of a page pixel over its width
constexpr std::array kIconSizes{16, 32, 48, 64, 128, 256};
// An icon pixel's share of stroke is kept in this many steps, one palette
// entry each, from the ground's colour to the strokes'.
constexpr int kShades = 16;

// The symbol as two colour numbers: every pixel is ground or stroke.
struct Symbol {
  int width = 0;
  int height = 0;
  int ground = 0;
  int stroke = 0;
  std::vector<bool> inked;  // row by row
  bool at(int x, int y) const { return inked[static_cast<std::size_t>(y * width + x)]; }
};

// The transistor as start-up draws and captures it.
Symbol transistorSymbol() {
  PosixFileSystem files;
  CollectedConsole console;
  ScriptedPlatform headless(Script{}, ".", files, console);
  Application app(headless.platform());
  startUp(app);
  const ComponentImage& image = app.images.TransistorImage;
  const auto& palette = app.terminal.canvas.palette();
  Symbol symbol{image.width(), image.height(), palette[image.at(0, 0)], -1, {}};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int colour = palette[image.at(x, y)];
      if (colour != symbol.ground) {
        if (symbol.stroke >= 0 && colour != symbol.stroke)
          throw std::runtime_error("the transistor image has more than two colours");
        symbol.stroke = colour;
      }
      symbol.inked.push_back(colour != symbol.ground);
    }
  if (symbol.stroke < 0) throw std::runtime_error("the transistor image is blank");
  return symbol;
}

// The symbol at its shown shape, centred in a square, in page-column units.
struct SquareFit {
  double side, left, top;
};

// margin: the share of the square's side left as ground on each side.
SquareFit fitSquare(const Symbol& symbol, double margin = 0) {
  const double shownHeight = symbol.height * kPixelAspect;
  const double side = std::max<double>(symbol.width, shownHeight) / (1 - 2 * margin);
  return {side, (side - symbol.width) / 2, (side - shownHeight) / 2};
}

double overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// The share of an icon pixel's area that the strokes cover, 0 to 1; the
// square beside the symbol is ground.
double strokeShare(const Symbol& symbol, const SquareFit& fit, double unit, int i, int j) {
  const double x0 = i * unit - fit.left, x1 = x0 + unit;
  const double y0 = (j * unit - fit.top) / kPixelAspect, y1 = y0 + unit / kPixelAspect;
  double inked = 0;
  for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(symbol.height, static_cast<int>(y1) + 1);
       ++y)
    for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(symbol.width, static_cast<int>(x1) + 1);
         ++x)
      if (symbol.at(x, y)) inked += overlap(x0, x1, x, x + 1) * overlap(y0, y1, y, y + 1);
  return inked / (unit * unit / kPixelAspect);
}

std::uint32_t blend(std::uint32_t from, std::uint32_t to, double share) {
  std::uint32_t colour = 0;
  for (const int shift : {16, 8, 0}) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    colour |= static_cast<std::uint32_t>(std::lround(a + (b - a) * share)) << shift;
  }
  return colour;
}

// An N x N icon: each pixel takes the shade nearest to the share of it that
// the strokes cover, so that thin strokes stay visible at small sizes.
void writeIcon(const Symbol& symbol, int size, const std::string& path, double margin = 0) {
  const SquareFit fit = fitSquare(symbol, margin);
  const double unit = fit.side / size;
  std::vector<std::uint8_t> shades;
  shades.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i)
      shades.push_back(
          static_cast<std::uint8_t>(std::lround(std::min(1.0, strokeShare(symbol, fit, unit, i, j)) * (kShades - 1))));
  IndexedImage image;
  image.width = size;
  image.height = size;
  image.bitDepth = 4;
  image.indices = shades;
  for (int s = 0; s < kShades; ++s)
    image.palette[static_cast<std::size_t>(s)] =
        blend(colourRgb(symbol.ground), colourRgb(symbol.stroke), double(s) / (kShades - 1));
  writeFile(path, encodeIndexedPng(image, "icon"), "icon");
}

std::string hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour));
  return text;
}

// The symbol as an SVG: the ground, then one path of the strokes' runs in
// each row, at the shown shape.
std::string iconSvg(const Symbol& symbol) {
  std::string strokes;
  for (int y = 0; y < symbol.height; ++y)
    for (int x = 0; x < symbol.width;) {
      int end = x + 1;
      while (end < symbol.width && symbol.at(end, y) == symbol.at(x, y)) ++end;
      if (symbol.at(x, y))
        strokes += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + std::to_string(end - x) + "v1h-" +
                   std::to_string(end - x) + "z";
      x = end;
    }
  const SquareFit fit = fitSquare(symbol);
  char head[512];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                "viewBox=\"0 0 %g %g\" shape-rendering=\"crispEdges\">\n"
                "  <rect width=\"%g\" height=\"%g\" fill=\"%s\"/>\n"
                "  <g transform=\"translate(%g %g) scale(1 %g)\">\n",
                fit.side, fit.side, fit.side, fit.side, hex(colourRgb(symbol.ground)).c_str(), fit.left, fit.top,
                kPixelAspect);
  return std::string(head) + "    <path fill=\"" + hex(colourRgb(symbol.stroke)) + "\" d=\"" + strokes +
         "\"/>\n  </g>\n</svg>\n";
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writeIcons(const std::string& folder) {
  const Symbol symbol = transistorSymbol();
  for (const int size : kIconSizes)
    writeIcon(symbol, size, folder + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png");
  writeText(folder + "/scalable.svg", iconSvg(symbol));
}

// A launcher may cut an app's icon to a circle of 80 % of its side: the
// symbol's square stays inside it.
constexpr double kMaskableMargin = 0.22;

void writeWebIcons(const std::string& folder) {
  const Symbol symbol = transistorSymbol();
  for (const int size : {192, 512})
    writeIcon(symbol, size, folder + "/icon-" + std::to_string(size) + ".png", kMaskableMargin);
}

// The window's default picture: each page column twice, the rows as the
// window repeats them.
void writeScreenshot(const std::string& snapshotPath, const std::string& path) {
  constexpr int kScale = 2;
  constexpr int kWidth = kShownWidth * kScale, kHeight = kShownHeight * kScale;
  const Snapshot page = readSnapshot(snapshotPath);
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const int row = pageRowAt(y, kHeight);
    for (int x = 0; x < kWidth; ++x) indices.push_back(page.pixel(x / kScale, row));
  }
  IndexedImage image;
  image.width = kWidth;
  image.height = kHeight;
  image.bitDepth = 4;
  image.indices = indices;
  image.palette = page.palette;
  writeFile(path, encodeIndexedPng(image, "screenshot"), "screenshot");
}

int usage() {
  std::cerr << "usage: sarvelina-art icon OUTDIR\n"
               "       sarvelina-art web-icons OUTDIR\n"
               "       sarvelina-art screenshot SNAPSHOT OUT.png\n";
  return 2;
}

}  // namespace
}  // namespace sarvelina

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "icon") {
      sarvelina::writeIcons(args[1]);
    } else if (args.size() == 2 && args[0] == "web-icons") {
      sarvelina::writeWebIcons(args[1]);
    } else if (args.size() == 3 && args[0] == "screenshot") {
      sarvelina::writeScreenshot(args[1], args[2]);
    } else {
      return sarvelina::usage();
    }
  } catch (const std::exception& e) {
    std::cerr << "sarvelina-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
