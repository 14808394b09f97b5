// Checks pictures of the window against the runner's page snapshots.
//
//   sarvelina-window-shot compare SHOT.xwd SNAPSHOT.png [--save PAGE.png]
//       SHOT is an xwd dump of the window. The page is read back from it at
//       the centre of every page pixel's place in the window (as the window
//       lays the page out for that size) and compared with the snapshot's
//       displayed colours; the bars around the page must be black. --save
//       writes the page read back, 640 x 200 RGB, for a look at a failure.
//   sarvelina-window-shot picture PICTURE.png SNAPSHOT.png
//       PICTURE is one that F12 saved: 640 x 480, the page at its shown shape.
//
// Exit status 0: the pictures agree; 1: they differ (what differs is on
// standard output); 2: a file could not be read or the command line is wrong.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/snapshot.h"
#include "backends/shared/page_view.h"
#include "device/canvas.h"

namespace {

using sarvelina::kPageHeight;
using sarvelina::kPageWidth;

// The place of pixel (x, y) in rows of the given width.
std::size_t pixelIndex(int x, int y, int width) {
  // Both factors are widened before the multiplication, so a large image cannot overflow int. With
  // x = 0 and y = height the result is the number of pixels in the whole image, which is how the
  // readers size their vectors.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Rows run from the top with no padding between them. at() does no bounds check, so callers keep x
// and y inside width and height.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return pixels[pixelIndex(x, y, width)]; }
};

// Each of the three high bytes becomes 32-bit unsigned before its shift; as a plain int, a first
// byte of 0x80 or more would be shifted into the sign bit.
std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The bits of value under mask, scaled to 0-255.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
  // An empty mask has no lowest set bit, so the search below would never find its end.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // The largest value the mask can hold, which maps to 255. Under mask 0xF800 the shift is 11 and
  // top is 31, so a stored 16 gives 16 * 255 / 31 = 131; under an 8-bit mask the value comes
  // through unchanged. The mask's bits must be contiguous.
  const std::uint32_t top = mask >> shift;
  return ((value >> shift) & top) * 255u / top;
}

// A true-colour window dump in the format xwd writes (header big-endian,
// pixels in the byte order the header names).
RgbImage readXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The fixed part of an xwd header is 25 fields of 4 bytes, so past this check each field read
  // below lies within the bytes.
  if (bytes.size() < 100) throw std::runtime_error(path + " is not a window dump");
  auto field = [&bytes](int index) { return bigEndian32(bytes.data() + 4 * index); };
  const std::uint32_t headerSize = field(0);
  if (field(1) != 7 || field(2) != 2) throw std::runtime_error(path + ": not a version 7 ZPixmap dump");
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  const bool msbFirst = field(7) != 0;
  const std::uint32_t bitsPerPixel = field(11);
  const std::uint32_t bytesPerLine = field(12);
  const std::uint32_t visualClass = field(13);
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colours = field(19);
  // Classes 4 and 5 are X's TrueColor and DirectColor, whose pixels carry red, green and blue
  // under the three masks.
  if (visualClass != 4 && visualClass != 5) throw std::runtime_error(path + ": not a true-colour dump");
  if (bitsPerPixel != 24 && bitsPerPixel != 32) throw std::runtime_error(path + ": unexpected pixel size");
  // Fields 4 and 5 give the size of the dumped image, 20 and 21 that of the window; a part of the
  // window would put the page in the wrong place.
  if (field(20) != field(4) || field(21) != field(5)) {
    throw std::runtime_error(path + ": the dump shows only part of the window (is it off the screen?)");
  }
  // The header's own size counts the window name that follows the fixed fields, and a table of
  // 12-byte colour entries comes before the pixels. A header of 104 bytes with 256 colours puts
  // the first pixel at 104 + 3072 = 3176.
  const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
  const std::size_t bytesPerPixel = bitsPerPixel / 8;
  // A width or height too large for int has turned negative by now and is refused here, before the
  // casts to size_t. A line may be longer than its pixels need, since xwd pads lines.
  if (width <= 0 || height <= 0 || bytesPerLine < static_cast<std::size_t>(width) * bytesPerPixel ||
      bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height)) {
    throw std::runtime_error(path + ": the dump is cut short");
  }
  RgbImage image{width, height, std::vector<std::uint32_t>(pixelIndex(0, height, width))};
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bytes.data() + start + static_cast<std::size_t>(y) * std::size_t{bytesPerLine};
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + static_cast<std::size_t>(x) * bytesPerPixel;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < bytesPerPixel; ++i) {
        // Takes the most significant byte first in either order: the bytes 33 22 11 00, least
        // significant first, are read from the last back and give 0x00112233.
        const std::size_t byteIndex = msbFirst ? i : bytesPerPixel - 1 - i;
        value = (value << 8) | p[byteIndex];
      }
      image.pixels[pixelIndex(x, y, width)] =
          (channel(value, masks[0]) << 16) | (channel(value, masks[1]) << 8) | channel(value, masks[2]);
    }
  }
  return image;
}

RgbImage readPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    throw std::runtime_error("cannot read " + path + ": " + png.message);
  }
  // Set between the two libpng calls: the first fills in the size and the file's own format, the
  // second converts to the format asked for. PNG_IMAGE_SIZE depends on it too, so the buffer is
  // sized afterwards.
  png.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot read " + path + ": " + png.message);
  }
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.pixels.resize(pixelIndex(0, image.height, image.width));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return image;
}

// The reverse of readPng: each pixel is split into red, green and blue bytes, the casts keeping
// the low 8 bits. The stride of 0 tells libpng that the rows are packed.
void writePng(const RgbImage& image, const std::string& path) {
  std::vector<unsigned char> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const std::uint32_t p : image.pixels) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path + ": " + png.message);
  }
}

// Counts and reports the pixels where the page read back differs from the snapshot.
int reportDifferences(const RgbImage& page, const sarvelina::Snapshot& snapshot, const char* what) {
  int differing = 0;
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      // Colours are compared, not palette indexes, so two indexes with the same colour count as
      // equal. The match must be exact.
      const std::uint32_t expected = snapshot.palette[snapshot.pixel(x, y)];
      const std::uint32_t shown = page.at(x, y);
      // The counter moves only on a mismatch, and its old value of 0 picks out the first one to
      // print.
      if (shown != expected && differing++ == 0) {
        std::printf("%s: page pixel (%d, %d) shows #%06X, the snapshot #%06X\n", what, x, y, shown, expected);
      }
    }
  }
  if (differing != 0) std::printf("%s: %d of %d page pixels differ\n", what, differing, kPageWidth * kPageHeight);
  return differing;
}

int compareShot(const std::string& shotPath, const std::string& snapshotPath, const std::string& savePath) {
  const RgbImage shot = readXwd(shotPath);
  const sarvelina::Snapshot snapshot = sarvelina::readSnapshot(snapshotPath);
  const sarvelina::ViewRect view = sarvelina::pageViewport(shot.width, shot.height);
  // With less than one window pixel for each page pixel, neighbouring page pixels would be read
  // from the same place.
  if (view.w < kPageWidth || view.h < kPageHeight) {
    std::printf("the window (%d x %d) is too small to read the page back\n", shot.width, shot.height);
    return 1;
  }
  RgbImage page{kPageWidth, kPageHeight, std::vector<std::uint32_t>(pixelIndex(0, kPageHeight, kPageWidth))};
  for (int y = 0; y < kPageHeight; ++y) {
    // The centre of row y is (y + 1/2) * view.h / 200, doubled to stay in whole numbers. For a
    // view 480 high, row 0 is read at 1, row 1 at 3 and row 199 at 478, so the result stays below
    // view.h.
    const int wy = view.y + static_cast<int>((2LL * y + 1) * view.h / (2LL * kPageHeight));
    for (int x = 0; x < kPageWidth; ++x) {
      const int wx = view.x + static_cast<int>((2LL * x + 1) * view.w / (2LL * kPageWidth));
      page.pixels[pixelIndex(x, y, kPageWidth)] = shot.at(wx, wy);
    }
  }
  // Written before the comparison, so the page is there to look at when it differs. A failed write
  // throws, and nothing is compared.
  if (!savePath.empty()) writePng(page, savePath);

  int bars = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h;
      if (!inside && shot.at(x, y) != 0 && bars++ == 0) {
        std::printf("window pixel (%d, %d) beside the page is #%06X, not black\n", x, y, shot.at(x, y));
      }
    }
  }
  // Runs even when the bars were wrong, so one call reports both kinds of difference.
  const int differing = reportDifferences(page, snapshot, "window");
  return differing == 0 && bars == 0 ? 0 : 1;
}

int comparePicture(const std::string& picturePath, const std::string& snapshotPath) {
  const RgbImage picture = readPng(picturePath);
  const sarvelina::Snapshot snapshot = sarvelina::readSnapshot(snapshotPath);
  // The loops below use x directly as the page column, so the size has to be right before any
  // pixel is compared.
  if (picture.width != sarvelina::kShownWidth || picture.height != sarvelina::kShownHeight) {
    std::printf("the picture is %d x %d, not %d x %d\n", picture.width, picture.height, sarvelina::kShownWidth,
                sarvelina::kShownHeight);
    return 1;
  }
  int differing = 0;
  for (int y = 0; y < picture.height; ++y) {
    // Only rows are stretched: several picture rows can show one page row, and every picture pixel
    // is checked rather than one for each page pixel.
    const int row = sarvelina::pageRowAt(y, picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t expected = snapshot.palette[snapshot.pixel(x, row)];
      if (picture.at(x, y) != expected && differing++ == 0) {
        std::printf("picture pixel (%d, %d) is #%06X, page row %d of the snapshot #%06X\n", x, y, picture.at(x, y), row,
                    expected);
      }
    }
  }
  if (differing != 0) std::printf("picture: %d pixels differ\n", differing);
  return differing == 0 ? 0 : 1;
}

int usage() {
  std::fputs(
      "usage: sarvelina-window-shot compare SHOT.xwd SNAPSHOT.png [--save PAGE.png]\n"
      "       sarvelina-window-shot picture PICTURE.png SNAPSHOT.png\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // Three arguments or exactly five are accepted; --save without a path, or anything after the
    // path, ends in the usage text. An empty save means no page is written.
    if (args.size() >= 3 && args[0] == "compare") {
      std::string save;
      if (args.size() == 5 && args[3] == "--save") {
        save = args[4];
      } else if (args.size() != 3) {
        return usage();
      }
      return compareShot(args[1], args[2], save);
    }
    if (args.size() == 3 && args[0] == "picture") return comparePicture(args[1], args[2]);
    return usage();
  } catch (const std::exception& error) {
    // Failures to read or write arrive here as exceptions and give status 2, keeping them apart
    // from the 1 that means the pictures differ.
    std::fprintf(stderr, "sarvelina-window-shot: %s\n", error.what());
    return 2;
  }
}
