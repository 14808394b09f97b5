// How this program hears from libpng: its errors jump back to the setjmp of
// the function that started the work, with the message kept in a buffer of
// kPngMessageSize bytes given as the error pointer; its warnings are not
// wanted. For the files that call libpng, not for the rest of the program.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdio>

namespace sarvelina {

inline constexpr std::size_t kPngMessageSize = 256;

[[noreturn]] inline void onPngError(png_structp png, png_const_charp message) {
  char* const kept = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(kept, kPngMessageSize, "%s", message);
  png_longjmp(png, 1);
}

inline void onPngWarning(png_structp, png_const_charp) {}

}  // namespace sarvelina
