/*
 * Saves a canvas page as a 16-colour palette PNG under a name made from the local time. The
 * picture is first encoded completely in memory, then written to a temporary file beside its
 * destination, and only a finished file is linked to the final name. A reader therefore never
 * finds a half-written picture there, and an existing one is not replaced. Failures inside libpng
 * come back by a long jump and leave encodePicture as exceptions, like the file errors.
 */
#include "platform/sdl/picture_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/headless/snapshot.h"
#include "platform/sdl/page_view.h"
#include "present/canvas.h"

namespace sarvelina {

namespace {

// Shared by EncodeJob and onPngError, which receives only a bare pointer and cannot measure the
// buffer.
constexpr std::size_t kMessageSize = 256;

// libpng does not allow an error handler to return, so this keeps the message, cut to fit, and
// jumps back to the setjmp in encode.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kMessageSize, "%s", message);
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep bytes, png_size_t length) {
  auto* const out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
void flushNothing(png_structp) {}

// Made before the setjmp, so that a jump back still frees the structures.
struct WriteHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // The info pointer is null when only the first structure could be created.
  ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Everything libpng reads, prepared before the setjmp.
struct EncodeJob {
  std::vector<unsigned char> pixels;  // kShownWidth x kShownHeight values
  std::array<png_bytep, kShownHeight> rows{};
  std::array<png_color, 16> palette{};
  std::vector<unsigned char>* out = nullptr;
  char message[kMessageSize] = "";
};

bool encode(EncodeJob& job) {
  WriteHandles handles;
  handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job.message, onPngError, onPngWarning);
  if (handles.png == nullptr) return false;
  handles.info = png_create_info_struct(handles.png);
  if (handles.info == nullptr) return false;
  png_structp png = handles.png;
  png_infop info = handles.info;
  // An error in any libpng call below lands here a second time with a nonzero value. Nothing with
  // a destructor may be created in this function after this point, because the jump would skip it.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, job.out, appendBytes, flushNothing);
  png_set_IHDR(png, info, kShownWidth, kShownHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette.data(), static_cast<int>(job.palette.size()));
  png_write_info(png, info);
  // The rows hold one pixel per byte; this makes libpng pack them two to a byte, as the bit depth
  // of 4 requires.
  png_set_packing(png);
  png_write_image(png, job.rows.data());
  png_write_end(png, info);
  return true;
}

std::vector<unsigned char> encodePicture(const Canvas& page) {
  EncodeJob job;
  // Sized once, before the row pointers are taken: a later resize could leave them dangling.
  job.pixels.resize(static_cast<std::size_t>(kShownWidth) * kShownHeight);
  for (int y = 0; y < kShownHeight; ++y) {
    unsigned char* const row = job.pixels.data() + static_cast<std::size_t>(y) * kShownWidth;
    const int pageRow = pageRowAt(y, kShownHeight);
    for (int x = 0; x < kShownWidth; ++x) row[x] = page.pixel(x, pageRow) & 0x0F;
    job.rows[static_cast<std::size_t>(y)] = row;
  }
  for (std::size_t v = 0; v < job.palette.size(); ++v) {
    const std::uint32_t rgb = colourRgb(page.palette()[v]);
    // The colour is packed as 0xRRGGBB and each cast keeps the low eight bits: 0xAA5500 gives AA,
    // 55, 00.
    job.palette[v] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                               static_cast<png_byte>(rgb)};
  }
  std::vector<unsigned char> out;
  job.out = &out;
  if (!encode(job)) throw std::runtime_error(std::string("cannot encode the picture: ") + job.message);
  return out;
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

void writeAll(int fd, const std::vector<unsigned char>& bytes, const std::string& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so it is reported as a full disk instead of being
    // retried forever.
    if (n <= 0) fail("cannot write", path, n < 0 ? errno : ENOSPC);
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

// A local time of 9:05:07 ends the name in 090507.png. savePicture relies on the extension being
// four characters long.
std::string pictureFileName(const std::tm& localTime) {
  char name[64];
  std::strftime(name, sizeof name, "sarvelina-%Y-%m-%d-%H%M%S.png", &localTime);
  return name;
}

void writePicture(const Canvas& page, const std::string& path) {
  // Encoding comes first, so a failure there leaves no file behind.
  const std::vector<unsigned char> bytes = encodePicture(page);
  const std::string temporary = path + ".tmp";
  // O_EXCL refuses an existing temporary file, which may belong to another save in progress.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) fail("cannot create", temporary, errno);
  try {
    writeAll(fd, bytes, temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // Some file systems report a failed write only on close, so the picture is not linked before
  // this succeeds.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("cannot write", temporary, error);
  }
  // link() refuses to replace an existing file, where rename() would not.
  if (::link(temporary.c_str(), path.c_str()) != 0) {
    // Kept now, because the unlink may change errno.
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
  // Pictures taken within the same second get -2, -3 and so on up to -100 before the extension.
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string path =
        (base / (attempt == 1 ? name : stem + "-" + std::to_string(attempt) + ".png")).string();
    std::error_code error;
    // If the check itself fails, exists returns false, and writePicture then meets the problem and
    // reports it.
    if (std::filesystem::exists(path, error) || std::filesystem::exists(path + ".tmp", error)) continue;
    writePicture(page, path);
    return path;
  }
  throw std::runtime_error("cannot save the picture: too many pictures named " + name);
}

}  // namespace sarvelina
