#include "backends/shared/cp437_text.h"

#include "backends/shared/cp437.h"

namespace sarvelina {

std::string typedTextToCp437(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> character = decodeUtf8(utf8, at);
    // Control characters arrive as keys of their own, not as typed text.
    if (!character || *character < 0x20 || *character == 0x7F) continue;
    if (const auto code = cp437FromUnicode(*character)) out += static_cast<char>(*code);
  }
  return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char byte : cp437) appendUtf8(out, unicodeFromCp437(static_cast<unsigned char>(byte)));
  return out;
}

}  // namespace sarvelina
