/*
 * Turns a page into an indexed PNG and back. Writing gathers everything into an EncodeJob, has
 * libpng append the compressed bytes to a string, and only then puts that string on disk through a
 * temporary file and a rename. Reading loads the whole file into a string and decodes it into a
 * Snapshot's pixels, palette and text entries. Errors inside libpng come back by longjmp to encode
 * or decode, which return false with the text in the job's message; their callers turn that into a
 * std::runtime_error.
 */
#include "platform/headless/snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "present/canvas.h"

namespace sarvelina {

namespace {

constexpr std::array<std::uint32_t, 16> kColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::size_t kMessageSize = 256;

// libpng reports through these; the error handler jumps back to the setjmp
// of the function that started the work, with the message kept for it.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  // The error pointer is the message array of the job, handed over when the struct was created;
  // longer texts are cut to 255 characters.
  char* const kept = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(kept, kMessageSize, "%s", message);
  png_longjmp(png, 1);
}
// An empty handler keeps libpng from printing its warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// Owns the libpng structures of one encode or decode. It is made before the
// setjmp, so a jump back does not skip its destructor.
struct PngHandles {
  // Chooses the destroy call, since libpng frees write and read structs by different functions.
  bool writing;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngHandles() {
    if (writing) {
      png_destroy_write_struct(&png, info ? &info : nullptr);
    } else {
      png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
  }
};

// Everything an encode needs, prepared beforehand so that nothing with a
// destructor is made between the setjmp and the end of the libpng calls.
struct EncodeJob {
  std::array<png_bytep, kPageHeight> rows{};
  std::array<png_color, 16> palette{};
  std::array<png_text, 3> texts{};
  std::string* out = nullptr;
  char message[kMessageSize] = "";
};

void appendToString(png_structp png, png_bytep bytes, png_size_t length) {
  auto* const out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(bytes), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
// A string needs no flushing, yet a null callback would make libpng fall back to its default,
// which takes the I/O pointer for a FILE.
void flushNothing(png_structp) {}

bool encode(EncodeJob& job) {
  PngHandles handles{true};
  handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job.message, onPngError, onPngWarning);
  if (handles.png == nullptr) return false;
  handles.info = png_create_info_struct(handles.png);
  if (handles.info == nullptr) return false;
  png_structp png = handles.png;
  png_infop info = handles.info;
  // Any libpng error below returns here with a nonzero value. The locals used are set before this
  // point and not changed after it, so the jump leaves them intact.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, job.out, appendToString, flushNothing);
  // Four bits per pixel hold the values 0 to 15, which encodeSnapshot has checked beforehand.
  png_set_IHDR(png, info, kPageWidth, kPageHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette.data(), static_cast<int>(job.palette.size()));
  png_set_text(png, info, job.texts.data(), static_cast<int>(job.texts.size()));
  png_write_info(png, info);
  png_set_packing(png);  // the rows hold one value per byte
  png_write_image(png, job.rows.data());
  png_write_end(png, info);
  return true;
}

struct DecodeJob {
  const std::string* bytes = nullptr;
  std::size_t position = 0;
  Snapshot* out = nullptr;
  char message[kMessageSize] = "";
};

void readFromString(png_structp png, png_bytep bytes, png_size_t length) {
  auto* const job = static_cast<DecodeJob*>(png_get_io_ptr(png));
  // position never passes the size, so the subtraction cannot wrap: with 100 bytes and position
  // 90, a request for 20 finds 10 left and fails.
  if (job->bytes->size() - job->position < length) png_error(png, "the file is cut short");
  std::memcpy(bytes, job->bytes->data() + job->position, length);
  job->position += length;
}

bool decode(DecodeJob& job) {
  PngHandles handles{false};
  handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.message, onPngError, onPngWarning);
  if (handles.png == nullptr) return false;
  handles.info = png_create_info_struct(handles.png);
  if (handles.info == nullptr) return false;
  png_structp png = handles.png;
  png_infop info = handles.info;
  std::array<png_bytep, kPageHeight> rows{};
  for (int y = 0; y < kPageHeight; ++y) {
    // The rows point into the result itself, so its pixels must already have room for a whole
    // page.
    rows[static_cast<std::size_t>(y)] = job.out->pixels.data() + static_cast<std::size_t>(y) * kPageWidth;
  }
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &job, readFromString);
  png_read_info(png, info);
  // Has to pass before any row is read, because the row buffers fit exactly one page.
  if (png_get_image_width(png, info) != kPageWidth || png_get_image_height(png, info) != kPageHeight ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_error(png, "not a 640 x 200 indexed page snapshot");
  }
  // Spreads packed pixels to one value per byte, undoing the 4-bit packing of encode.
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
  png_read_update_info(png, info);
  png_read_image(png, rows.data());
  png_read_end(png, info);  // tEXt chunks after the pixels are collected too

  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) == 0) png_error(png, "no palette");
  for (int i = 0; i < entries && i < 16; ++i) {
    const png_color& c = palette[i];
    job.out->palette[static_cast<std::size_t>(i)] =
        (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
  }
  png_textp texts = nullptr;
  int count = 0;
  png_get_text(png, info, &texts, &count);
  for (int i = 0; i < count; ++i) {
    // If a keyword occurs twice, the later text replaces the earlier.
    job.out->text[texts[i].key] = std::string(texts[i].text, texts[i].text_length);
  }
  return true;
}

[[noreturn]] void failWith(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + ": " + path);
}

// An open descriptor, closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen; returns false on failure.
  bool close() {
    const int fd = fd_;
    // Cleared before the close, so that the destructor cannot close the same number again, even
    // when this close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes the bytes to a new file beside the target and renames it into
// place, so that a reader sees the old file or the whole new one.
void replaceFile(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A bare name such as page.png has no parent path. The temporary file must share the target's
  // directory because rename does not cross file systems.
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device random;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    // For out/page.png and suffix 0000002a this gives out/.page.0000002a.png.tmp.
    temporary = (directory / ("." + target.stem().string() + "." + suffix + target.extension().string() + ".tmp")).string();
    // O_EXCL refuses a name that exists, so no other file is overwritten; only that refusal leads
    // to another attempt.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) failWith(std::string("cannot create ") + std::strerror(errno), temporary);
  }
  if (fd < 0) failWith("cannot create a temporary file beside", path);
  Descriptor file(fd);
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from the count so far; an
    // interrupted call is simply repeated.
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before unlink, which may change errno.
      const std::string reason = std::strerror(errno);
      ::unlink(temporary.c_str());
      failWith("cannot write (" + reason + ")", temporary);
    }
    written += static_cast<std::size_t>(n);
  }
  if (!file.close()) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    failWith("cannot write (" + reason + ")", temporary);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    failWith("cannot rename (" + reason + ") to", path);
  }
}

std::string encodeSnapshot(const Canvas& page) {
  for (const std::uint8_t value : page.pixels()) {
    if (value > 15) throw std::runtime_error("the page holds a pixel value above 15");
  }
  EncodeJob job;
  std::string out;
  job.out = &out;
  for (int y = 0; y < kPageHeight; ++y) {
    // libpng only reads the rows; its interface is not const-correct.
    job.rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(page.pixels().data() + static_cast<std::size_t>(y) * kPageWidth);
  }
  for (std::size_t v = 0; v < job.palette.size(); ++v) {
    // The page's palette gives a colour number for each pixel value. For 0xAA5500 the shifts and
    // casts yield 0xAA, 0x55 and 0x00.
    const std::uint32_t rgb = colourRgb(page.palette()[v]);
    job.palette[v] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                               static_cast<png_byte>(rgb)};
  }
  const TextCursor cursor = page.cursor();
  // job.texts points into these strings and the keys, so both have to live until encode returns.
  std::string values[3] = {
      std::to_string(cursor.row) + "," + std::to_string(cursor.column),
      std::to_string(page.foreground()),
      std::to_string(page.palette()[0]),
  };
  char keys[3][16] = {"cursor", "foreground", "background"};
  for (std::size_t i = 0; i < job.texts.size(); ++i) {
    job.texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
    job.texts[i].key = keys[i];
    job.texts[i].text = values[i].data();
    job.texts[i].text_length = values[i].size();
  }
  if (!encode(job)) throw std::runtime_error(std::string("cannot encode the snapshot: ") + job.message);
  return out;
}

}  // namespace

std::uint32_t colourRgb(const int colourNumber) {
  if (colourNumber < 0 || colourNumber >= static_cast<int>(kColours.size())) {
    throw std::out_of_range("colour number " + std::to_string(colourNumber));
  }
  return kColours[static_cast<std::size_t>(colourNumber)];
}

// Encoding finishes before the disk is touched, so a page that cannot be encoded leaves an
// existing file as it was.
void writeSnapshot(const Canvas& page, const std::string& path) { replaceFile(path, encodeSnapshot(page)); }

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
