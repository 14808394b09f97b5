// Builds the desktop's pictures of the program from its own page, so that
// the icon and the screenshots are the program's drawing, not a redrawing:
//
//   sarvelina-art icon OUTDIR
//       runs start-up and writes the transistor image it captures as
//       OUTDIR/NxN.png for N in 16, 32, 48, 64, 128 and 256, and
//       OUTDIR/scalable.svg;
//   sarvelina-art screenshot SNAPSHOT OUT.png
//       writes a runner snapshot at the 4:3 shape the window shows, 1280 x 960.
//
// The page's pixels are 2.4 times as tall as wide; every picture made here
// keeps that shape. Exit status 0, or 1 with a message on a failure, or 2 on
// a usage error.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/startup.h"
#include "platform/headless/scripted_platform.h"
#include "platform/headless/snapshot.h"
#include "platform/posix/posix_file_system.h"

namespace {

constexpr double kPixelAspect = 2.4;  // height of a page pixel over its width
constexpr std::array kIconSizes{16, 32, 48, 64, 128, 256};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator<(const Rgb& a, const Rgb& b) {
    return std::array{a.r, a.g, a.b} < std::array{b.r, b.g, b.b};
  }
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row by row
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class PngImage {
 public:
  PngImage() {
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* operator->() { return &image_; }
  png_image* get() { return &image_; }
  void check(int ok, const std::string& what) const {
    if (!ok) throw std::runtime_error(what + ": " + image_.message);
  }

 private:
  png_image image_{};
};

Picture readPicture(const std::string& path) {
  PngImage png;
  png.check(png_image_begin_read_from_file(png.get(), path.c_str()), "cannot read " + path);
  png->format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = static_cast<int>(png->width);
  picture.height = static_cast<int>(png->height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  png.check(png_image_finish_read(png.get(), nullptr, picture.pixels.data(), 0, nullptr),
            "cannot read " + path);
  return picture;
}

// bytesPerPixel 3 (RGB) or 4 (RGBA), rows packed.
void writePng(const std::string& path, int width, int height, bool alpha,
              const std::vector<std::uint8_t>& bytes) {
  PngImage png;
  png->width = static_cast<png_uint_32>(width);
  png->height = static_cast<png_uint_32>(height);
  png->format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png.check(png_image_write_to_file(png.get(), path.c_str(), 0, bytes.data(), 0, nullptr),
            "cannot write " + path);
}

Rgb rgb(std::uint32_t colour) {
  return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
          static_cast<std::uint8_t>(colour)};
}

// The transistor as start-up draws and captures it, in the page's colours.
Picture transistorImage() {
  sarvelina::PosixFileSystem files;
  sarvelina::ScriptedPlatform headless({}, ".", files);
  sarvelina::Application app(headless.platform());
  sarvelina::startUp(app);
  const sarvelina::ComponentImage& image = app.images.TransistorImage;
  const auto& palette = app.terminal.canvas.palette();
  Picture picture{image.width(), image.height(), {}};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      picture.pixels.push_back(rgb(sarvelina::colourRgb(palette[image.at(x, y)])));
  return picture;
}

// The block at its shown shape, centred in a square, in the square's units.
struct SquareFit {
  double side, left, top;
};

SquareFit fitSquare(const Picture& block) {
  const double shownHeight = block.height * kPixelAspect;
  const double side = std::max<double>(block.width, shownHeight);
  return {side, (side - block.width) / 2, (side - shownHeight) / 2};
}

double overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// An N x N RGBA icon: each icon pixel averages the page pixels it covers, and
// what is left of the square beside the block is transparent.
std::vector<std::uint8_t> iconPixels(const Picture& block, int size) {
  const SquareFit fit = fitSquare(block);
  const double unit = fit.side / size;  // square units per icon pixel
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const double x0 = i * unit - fit.left, x1 = x0 + unit;
      const double y0 = (j * unit - fit.top) / kPixelAspect, y1 = y0 + unit / kPixelAspect;
      double r = 0, g = 0, b = 0, covered = 0;
      for (int y = std::max(0, static_cast<int>(y0)); y < std::min(block.height, static_cast<int>(y1) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min(block.width, static_cast<int>(x1) + 1); ++x) {
          const double area = overlap(x0, x1, x, x + 1) * overlap(y0, y1, y, y + 1);
          const Rgb& c = block.at(x, y);
          r += area * c.r, g += area * c.g, b += area * c.b, covered += area;
        }
      const double full = unit * unit / kPixelAspect;
      const auto channel = [&](double sum) {
        return static_cast<std::uint8_t>(covered > 0 ? std::min(255.0, sum / covered + 0.5) : 0);
      };
      out.insert(out.end(), {channel(r), channel(g), channel(b),
                             static_cast<std::uint8_t>(std::min(255.0, 255 * covered / full + 0.5))});
    }
  }
  return out;
}

std::string hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The block as an SVG: its commonest colour as the ground, then one path per
// other colour made of the runs of that colour in each row, at the shown shape.
std::string iconSvg(const Picture& block) {
  std::map<Rgb, int> counts;
  for (const Rgb& c : block.pixels) ++counts[c];
  const Rgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                       return a.second < b.second;
                     })->first;
  std::map<Rgb, std::string> paths;
  for (int y = 0; y < block.height; ++y)
    for (int x = 0; x < block.width;) {
      int end = x + 1;
      while (end < block.width && block.at(end, y) == block.at(x, y)) ++end;
      if (!(block.at(x, y) == ground))
        paths[block.at(x, y)] += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
                                 std::to_string(end - x) + "v1h-" + std::to_string(end - x) + "z";
      x = end;
    }
  const SquareFit fit = fitSquare(block);
  char head[512];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                "viewBox=\"0 0 %g %g\" shape-rendering=\"crispEdges\">\n"
                "  <g transform=\"translate(%g %g) scale(1 %g)\">\n"
                "    <rect width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                fit.side, fit.side, fit.left, fit.top, kPixelAspect, block.width, block.height,
                hex(ground).c_str());
  std::string svg = head;
  for (const auto& [colour, d] : paths) svg += "    <path fill=\"" + hex(colour) + "\" d=\"" + d + "\"/>\n";
  return svg + "  </g>\n</svg>\n";
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writeIcons(const Picture& block, const std::string& folder) {
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    writePng(folder + "/" + name, size, size, true, iconPixels(block, size));
  }
  writeText(folder + "/scalable.svg", iconSvg(block));
}

// The window's default picture: each page column twice, each page row as
// often as nearest-neighbour scaling to 960 rows repeats it.
void writeScreenshot(const Picture& page, const std::string& path) {
  constexpr int kWidth = 1280, kHeight = 960;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    const int row = y * page.height / kHeight;
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& c = page.at(x * page.width / kWidth, row);
      bytes.insert(bytes.end(), {c.r, c.g, c.b});
    }
  }
  writePng(path, kWidth, kHeight, false, bytes);
}

int usage() {
  std::cerr << "usage: sarvelina-art icon OUTDIR\n"
               "       sarvelina-art screenshot SNAPSHOT OUT.png\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "icon") {
      writeIcons(transistorImage(), args[1]);
    } else if (args.size() == 3 && args[0] == "screenshot") {
      writeScreenshot(readPicture(args[1]), args[2]);
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    std::cerr << "sarvelina-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
