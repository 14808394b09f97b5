#include "backends/shared/page_text.h"

#include <array>

#include "backends/shared/cp437.h"

namespace sarvelina {

namespace {

// The pictures the font shows for the control codes 1 to 31 (code 0 is an
// empty cell); a text file gets the picture, never the control character.
constexpr std::array<char32_t, 32> kControlPictures = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr unsigned char kDelete = 127;
constexpr char32_t kHouse = U'\u2302';

char32_t readable(unsigned char code) {
  if (code < kControlPictures.size()) return kControlPictures[code];
  if (code == kDelete) return kHouse;
  return unicodeFromCp437(code);
}

}  // namespace

std::string pageTextUtf8(const Canvas& page) {
  std::string text;
  for (const std::string& row : page.textRows()) {
    const std::size_t end = row.find_last_not_of(' ');
    const std::size_t length = end == std::string::npos ? 0 : end + 1;
    for (std::size_t i = 0; i < length; ++i) appendUtf8(text, readable(static_cast<unsigned char>(row[i])));
    text += '\n';
  }
  return text;
}

}  // namespace sarvelina
