#include "backends/png/indexed_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "backends/png/png_errors.h"
#include "backends/png/png_writing.h"

namespace sarvelina {

namespace {

// Everything libpng reads, prepared beforehand so that nothing with a
// destructor is made between the setjmp and the end of the libpng calls.
struct EncodeJob {
  const IndexedImage* image = nullptr;
  // One row at a time, packed at the image's depth.
  std::vector<std::uint8_t> row;
  std::array<png_color, 16> palette{};
  std::vector<png_text> texts;
  std::string* out = nullptr;
  char message[kPngMessageSize] = "";
};

// One row of indices, one a byte, packed depth bits each, the first in the
// high bits, as a PNG row holds them; the bits above the depth are dropped.
template <int depth>
void packRow(const std::uint8_t* from, std::size_t width, std::uint8_t* to) {
  constexpr std::size_t kPerByte = 8 / depth;
  constexpr unsigned kMask = (1u << depth) - 1;
  std::size_t x = 0;
  for (; x + kPerByte <= width; x += kPerByte) {
    unsigned byte = 0;
    for (std::size_t i = 0; i < kPerByte; ++i) byte = (byte << depth) | (from[x + i] & kMask);
    *to++ = static_cast<std::uint8_t>(byte);
  }
  if (x < width) {
    unsigned byte = 0;
    for (std::size_t i = 0; i < kPerByte; ++i) byte = (byte << depth) | (x + i < width ? from[x + i] & kMask : 0u);
    *to = static_cast<std::uint8_t>(byte);
  }
}

#if defined(__SSE2__)
// Four bits a pixel, 32 pixels at a time: in each 16-bit lane of two pixels
// the first moves up four bits and the second down eight beside it.
template <>
void packRow<4>(const std::uint8_t* from, std::size_t width, std::uint8_t* to) {
  const __m128i nibbles = _mm_set1_epi8(0x0F);
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  const auto pairs = [&](const std::uint8_t* at) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), nibbles);
    return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(v, 4), _mm_srli_epi16(v, 8)), lowBytes);
  };
  std::size_t x = 0;
  for (; x + 32 <= width; x += 32, to += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(pairs(from + x), pairs(from + x + 16)));
  for (; x < width; x += 2, ++to)
    *to = static_cast<std::uint8_t>(((from[x] & 0x0F) << 4) | (x + 1 < width ? from[x + 1] & 0x0F : 0));
}
#endif

bool encode(EncodeJob& job) {
  WriteHandles handles;
  if (!handles.create(job.message, job.out)) return false;
  png_structp png = handles.png;
  png_infop info = handles.info;
  if (setjmp(png_jmpbuf(png))) return false;
  // Pages are long runs of one index: run-length matching on unfiltered rows
  // packs them about as small as the default effort, in half the time.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  // Runs only look one byte back, so the window's size changes no output
  // byte: the largest is slid least often (a small one, and its tables with
  // it, is slid every few hundred bytes, most of the encoding's work), and
  // small tables keep the fresh memory touched small.
  png_set_compression_window_bits(png, 15);
  png_set_compression_mem_level(png, 4);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.image->width), static_cast<png_uint_32>(job.image->height),
               job.image->bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette.data(), static_cast<int>(job.palette.size()));
  if (!job.texts.empty()) png_set_text(png, info, job.texts.data(), static_cast<int>(job.texts.size()));
  png_write_info(png, info);
  // Each row goes to libpng packed at the image's depth, high bits first,
  // as it stands in the file: packing it here, a byte at a time into one
  // small buffer, is cheaper than asking libpng to.
  const auto width = static_cast<std::size_t>(job.image->width);
  for (int y = 0; y < job.image->height; ++y) {
    const std::uint8_t* const from = job.image->indices.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* const to = job.row.data();
    switch (job.image->bitDepth) {
      case 1:
        packRow<1>(from, width, to);
        break;
      case 2:
        packRow<2>(from, width, to);
        break;
      case 4:
        packRow<4>(from, width, to);
        break;
      default:
        std::copy(from, from + width, to);
        break;
    }
    png_write_row(png, to);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encodeIndexedPng(const IndexedImage& image, const std::string_view subject) {
  const std::size_t width = image.width > 0 ? static_cast<std::size_t>(image.width) : 0;
  const std::size_t height = image.height > 0 ? static_cast<std::size_t>(image.height) : 0;
  if (width == 0 || height == 0 || image.indices.size() != width * height) {
    throw std::invalid_argument("the indices do not fill a " + std::to_string(image.width) + " x " +
                                std::to_string(image.height) + " image");
  }
  EncodeJob job;
  job.image = &image;
  const int depth = image.bitDepth;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8)
    throw std::invalid_argument("an indexed image of " + std::to_string(depth) + " bits a pixel");
  job.row.resize((width * static_cast<std::size_t>(depth) + 7) / 8);
  for (std::size_t v = 0; v < job.palette.size(); ++v) {
    const std::uint32_t rgb = image.palette[v];
    job.palette[v] =
        png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)};
  }
  job.texts.resize(image.texts.size());
  for (std::size_t i = 0; i < job.texts.size(); ++i) {
    // As with the rows, libpng only reads the keys and texts.
    job.texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
    job.texts[i].key = const_cast<png_charp>(image.texts[i].first.c_str());
    job.texts[i].text = const_cast<png_charp>(image.texts[i].second.c_str());
    job.texts[i].text_length = image.texts[i].second.size();
  }
  std::string out;
  job.out = &out;
  if (!encode(job)) {
    throw std::runtime_error("cannot encode the " + std::string(subject) + ": " + job.message);
  }
  return out;
}

}  // namespace sarvelina
