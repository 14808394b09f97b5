// What every PNG encoder here shares: the write structures freed however
// the encoding ends, and the bytes gathered in a string.
#pragma once

#include <png.h>

#include <new>
#include <string>

namespace sarvelina {

// Made before the setjmp, so that a jump back still frees the structures.
struct WriteHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

inline void appendToString(png_structp png, png_bytep bytes, png_size_t length) {
  auto* const out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(bytes), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
inline void flushNothing(png_structp) {}

}  // namespace sarvelina
