#include "backends/png/rgb_png.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

#include "backends/png/png_errors.h"
#include "backends/png/png_writing.h"

namespace sarvelina {

namespace {

struct RgbJob {
  const RgbPixels* pixels = nullptr;
  std::vector<png_byte> row;
  std::string* out = nullptr;
  char message[kPngMessageSize] = "";
};

bool encode(RgbJob& job) {
  WriteHandles handles;
  if (!handles.create(job.message, job.out)) return false;
  png_structp png = handles.png;
  png_infop info = handles.info;
  if (setjmp(png_jmpbuf(png))) return false;
  // A plot is mostly the background with thin anti-aliased lines and text:
  // unfiltered rows pack smaller than with libpng's choice of filter per row
  // (68 against 81 kB for the default plot), and the choice itself was most
  // of the encoding's time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  const RgbPixels& p = *job.pixels;
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const auto width = static_cast<std::size_t>(p.width);
  for (int y = 0; y < p.height; ++y) {
    const std::uint32_t* from = p.rows + static_cast<std::size_t>(y) * p.stride;
    png_byte* to = job.row.data();
    for (std::size_t x = 0; x < width; ++x, to += 3) {
      const std::uint32_t c = from[x];
      to[0] = static_cast<png_byte>(c >> 16);
      to[1] = static_cast<png_byte>(c >> 8);
      to[2] = static_cast<png_byte>(c);
    }
    png_write_row(png, job.row.data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encodeRgbPng(const RgbPixels& pixels, const std::string_view subject) {
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.rows == nullptr ||
      pixels.stride < static_cast<std::size_t>(pixels.width)) {
    throw std::invalid_argument("no pixels for a " + std::to_string(pixels.width) + " x " +
                                std::to_string(pixels.height) + " image");
  }
  RgbJob job;
  job.pixels = &pixels;
  job.row.resize(static_cast<std::size_t>(pixels.width) * 3);
  std::string out;
  job.out = &out;
  if (!encode(job)) throw std::runtime_error("cannot encode the " + std::string(subject) + ": " + job.message);
  return out;
}

}  // namespace sarvelina
