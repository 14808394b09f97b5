/*
 * Turns a page into a 4-bit indexed PNG and such a file back into pixels, palette and text.
 * Writing describes the page as an IndexedImage, encodes it in memory and hands the bytes to
 * writeFile. Reading loads the whole file into a string, from which libpng pulls through a
 * DecodeJob that also carries the result and the error text. A libpng error jumps back into
 * decode, which returns false, and readSnapshot throws once the libpng structures are freed.
 */
#include "backends/headless/snapshot.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "backends/png/indexed_png.h"
#include "backends/png/png_errors.h"
#include "backends/posix/file_writer.h"
#include "backends/shared/palette.h"
#include "device/canvas.h"

namespace sarvelina {

namespace {

// Made before the setjmp, so that a jump back still frees the structures.
struct ReadHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct DecodeJob {
  const std::string* bytes = nullptr;
  std::size_t position = 0;
  Snapshot* out = nullptr;
  char message[kPngMessageSize] = "";
};

void readFromString(png_structp png, png_bytep bytes, png_size_t length) {
  auto* const job = static_cast<DecodeJob*>(png_get_io_ptr(png));
  // position never passes the size, so the remainder cannot wrap, where position plus length
  // could. png_error does not return but jumps to the setjmp in decode, so the copy runs only with
  // enough bytes left.
  if (job->bytes->size() - job->position < length) png_error(png, "the file is cut short");
  std::memcpy(bytes, job->bytes->data() + job->position, length);
  job->position += length;
}

bool decode(DecodeJob& job) {
  ReadHandles handles;
  handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.message, onPngError, onPngWarning);
  if (handles.png == nullptr) return false;
  handles.info = png_create_info_struct(handles.png);
  if (handles.info == nullptr) return false;
  png_structp png = handles.png;
  png_infop info = handles.info;
  std::array<png_bytep, kPageHeight> rows{};
  for (int y = 0; y < kPageHeight; ++y) {
    rows[static_cast<std::size_t>(y)] = job.out->pixels.data() + static_cast<std::size_t>(y) * kPageWidth;
  }
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &job, readFromString);
  png_read_info(png, info);
  // Must come before png_read_image: the row pointers lead into an array of exactly one page, and
  // a larger picture would be written past its end.
  if (png_get_image_width(png, info) != kPageWidth || png_get_image_height(png, info) != kPageHeight ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_error(png, "not a 640 x 200 indexed page snapshot");
  }
  // Spreads the indices to one a byte without scaling them: a file byte 0x9F becomes 9 and 15.
  // png_read_update_info has to follow for this to take effect.
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
  png_read_update_info(png, info);
  png_read_image(png, rows.data());
  png_read_end(png, info);  // tEXt chunks after the pixels are collected too

  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) == 0) png_error(png, "no palette");
  // An indexed PNG may hold up to 256 palette entries; those past 16 are ignored, and with fewer
  // the rest stay 0.
  for (int i = 0; i < entries && i < 16; ++i) {
    const png_color& c = palette[i];
    job.out->palette[static_cast<std::size_t>(i)] =
        (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
  }
  png_textp texts = nullptr;
  int count = 0;
  png_get_text(png, info, &texts, &count);
  for (int i = 0; i < count; ++i) {
    // Where a key occurs twice, the later text wins.
    job.out->text[texts[i].key] = std::string(texts[i].text, texts[i].text_length);
  }
  return true;
}

[[noreturn]] void failWith(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + ": " + path);
}

IndexedImage snapshotImage(const Canvas& page) {
  // Any value above 15 sets a bit above the low four in the bits of all:
  // one pass with no branch, many pixels at a time.
  unsigned all = 0;
  for (const std::uint8_t value : page.pixels()) all |= value;
  // The encoder packs only the low four bits, so an 18 would be stored as 2; here it leaves 16
  // after the mask and throws.
  if ((all & ~0x0Fu) != 0) throw std::runtime_error("the page holds a pixel value above 15");
  IndexedImage image;
  image.width = kPageWidth;
  image.height = kPageHeight;
  image.bitDepth = 4;
  // A view, not a copy: the page must stay alive and unchanged until the image is encoded.
  image.indices = page.pixels();
  for (std::size_t v = 0; v < image.palette.size(); ++v) image.palette[v] = colourRgb(page.palette()[v]);
  const TextCursor cursor = page.cursor();
  image.texts = {
      {"cursor", std::to_string(cursor.row) + "," + std::to_string(cursor.column)},
      {"foreground", std::to_string(page.foreground())},
      {"background", std::to_string(page.palette()[0])},
  };
  return image;
}

}  // namespace

std::string encodeSnapshot(const Canvas& page) { return encodeIndexedPng(snapshotImage(page), "snapshot"); }

// Encoding finishes before writeFile is called, so a page that cannot be encoded leaves an
// existing file as it was.
void writeSnapshot(const Canvas& page, const std::string& path) { writeFile(path, encodeSnapshot(page), "snapshot"); }

Snapshot readSnapshot(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) failWith("cannot open", path);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) failWith("cannot read", path);
  Snapshot snapshot;
  DecodeJob job;
  job.bytes = &bytes;
  job.out = &snapshot;
  if (!decode(job)) failWith(std::string("cannot read the snapshot (") + job.message + ")", path);
  return snapshot;
}

}  // namespace sarvelina
