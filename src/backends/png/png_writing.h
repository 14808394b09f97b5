// What every PNG encoder here shares: the write structures freed however
// the encoding ends, and the bytes gathered in a string.
#pragma once

#include <png.h>

#include <new>
#include <string>

#include "backends/png/png_errors.h"

namespace sarvelina {

inline void appendToString(png_structp png, png_bytep bytes, png_size_t length) {
  auto* const out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(bytes), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
inline void flushNothing(png_structp) {}

// Made before the setjmp, so that a jump back still frees the structures.
struct WriteHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }

  // Both structures, with errors kept in message (kPngMessageSize bytes) and
  // the bytes appended to out; false when libpng has no memory for them. The
  // caller's setjmp comes next, in the function that does the work.
  bool create(char* message, std::string* out) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, onPngError, onPngWarning);
    if (png == nullptr) return false;
    info = png_create_info_struct(png);
    if (info == nullptr) return false;
    png_set_write_fn(png, out, appendToString, flushNothing);
    return true;
  }
};

}  // namespace sarvelina
