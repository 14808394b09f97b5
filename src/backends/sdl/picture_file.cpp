#include "backends/sdl/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "backends/png/indexed_png.h"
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

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

void writeAll(int fd, const std::string& bytes, const std::string& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write", path, n < 0 ? errno : ENOSPC);
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string pictureFileName(const std::tm& localTime) {
  char name[64];
  std::strftime(name, sizeof name, "sarvelina-%Y-%m-%d-%H%M%S.png", &localTime);
  return name;
}

void writePicture(const Canvas& page, const std::string& path) {
  const std::string bytes = encodePicture(page);
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) fail("cannot create", temporary, errno);
  try {
    writeAll(fd, bytes, temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("cannot write", temporary, error);
  }
  // link() refuses to replace an existing file, where rename() would not.
  if (::link(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("cannot save", path, error);
  }
  ::unlink(temporary.c_str());
}

std::string savePicture(const Canvas& page, const std::string& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = pictureFileName(local);
  const std::string stem = name.substr(0, name.size() - 4);
  const std::filesystem::path base(folder);
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string path =
        (base / (attempt == 1 ? name : stem + "-" + std::to_string(attempt) + ".png")).string();
    std::error_code error;
    if (std::filesystem::exists(path, error) || std::filesystem::exists(path + ".tmp", error)) continue;
    writePicture(page, path);
    return path;
  }
  throw std::runtime_error("cannot save the picture: too many pictures named " + name);
}

}  // namespace sarvelina
