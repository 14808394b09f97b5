/*
 * Turns the page into a 4-bit indexed PNG and writes it under a name that is still free. Both ways
 * of writing encode the page in memory first and then write with Existing::Keep, so a taken name
 * comes back as an EEXIST error; savePicture answers that by trying the next name, while
 * writePicture passes it on.
 */
#include "backends/sdl/picture_file.h"

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "backends/png/indexed_png.h"
#include "backends/posix/file_writer.h"
#include "backends/shared/page_view.h"
#include "backends/shared/palette.h"
#include "device/canvas.h"

namespace sarvelina {

namespace {

std::string encodePicture(const Canvas& page) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(kShownWidth) * kShownHeight);
  for (int y = 0; y < kShownHeight; ++y) {
    std::uint8_t* const row = indices.data() + static_cast<std::size_t>(y) * kShownWidth;
    const int pageRow = pageRowAt(y, kShownHeight);
    // The mask keeps each index within the 16 colours that four bits can hold.
    for (int x = 0; x < kShownWidth; ++x) row[x] = page.pixel(x, pageRow) & 0x0F;
  }
  IndexedImage image;
  image.width = kShownWidth;
  image.height = kShownHeight;
  image.bitDepth = 4;
  image.indices = indices;
  for (std::size_t v = 0; v < image.palette.size(); ++v) image.palette[v] = colourRgb(page.palette()[v]);
  return encodeIndexedPng(image, "picture");
}

}  // namespace

std::string pictureFileName(const std::tm& localTime) {
  char name[64];
  std::strftime(name, sizeof name, "sarvelina-%Y-%m-%d-%H%M%S.png", &localTime);
  return name;
}

void writePicture(const Canvas& page, const std::string& path) {
  writeFile(path, encodePicture(page), "picture", Existing::Keep);
}

std::string savePicture(const Canvas& page, const std::string& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = pictureFileName(local);
  // Drops the four characters of ".png" so that a number can go before it.
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string bytes = encodePicture(page);
  // The first attempt uses the plain name, the second adds "-2", and the last "-100". Trying to
  // write is itself the test for a free name, so no separate check can go out of date in between.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string path = folder + "/" + (attempt == 1 ? name : stem + "-" + std::to_string(attempt) + ".png");
    try {
      writeFile(path, bytes, "picture", Existing::Keep);
      return path;
    } catch (const WriteError& error) {
      // Anything at all under the name, even a dangling link, is left alone.
      if (error.systemError() != EEXIST) throw;
    }
  }
  throw std::runtime_error("cannot save the picture: too many pictures named " + name);
}

std::string pictureFailureTitle(const std::exception& error) {
  // The cast gives null for any other exception, whose what() is then used.
  const auto* const written = dynamic_cast<const WriteError*>(&error);
  return std::string("Sarvelina \u2014 no se pudo guardar la imagen: ") + (written ? written->reason() : error.what());
}

}  // namespace sarvelina
