/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8, with one table of the upper
 * 128 codes read in both directions. Going in, a caller steps through UTF-8 with decodeUtf8 and
 * hands each character to cp437FromUnicode; going out, it passes the result of unicodeFromCp437 to
 * appendUtf8. Codes below 128 bypass the table, so a table index is always the code minus 0x80.
 * Nothing here keeps state; the position in the text belongs to the caller.
 */
#include "backends/shared/cp437.h"

#include <array>

namespace sarvelina {

namespace {

// The characters of codes 128 to 255, in code order.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

}  // namespace

std::optional<unsigned char> cp437FromUnicode(const char32_t character) {
  if (character == 0) return std::nullopt;
  if (character < 0x80) return static_cast<unsigned char>(character);
  // A character's place in the table gives its code: U+00F3 stands at index 34, so it becomes 0x80
  // + 34 = 0xA2. Reordering the table would change both directions at once.
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

char32_t unicodeFromCp437(const unsigned char code) { return code < 0x80 ? char32_t{code} : kUpperHalf[code - 0x80u]; }

// `at` must be below text.size() on entry, since the lead byte is read unchecked. C3 B3 gives 3
// from the lead, then (3 << 6) | 0x33 = 0xF3.
std::optional<char32_t> decodeUtf8(const std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // `at` already stands past the lead byte and is moved again only on success, so after a broken
  // sequence such as C3 followed by "(" the next call still reads the "(".
  std::size_t next = at;
  for (int i = 0; i < extra; ++i, ++next) {
    if (next >= text.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(text[next]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte & 0x3Fu);
  }
  // The bit patterns alone let these through: C0 AF adds up to 0x2F, below the 0x80 that two bytes
  // must reach, and ED A0 80 to the surrogate 0xD800.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  at = next;
  return value;
}

void appendUtf8(std::string& out, const char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    // Three bytes carry 4, 6 and 6 bits, which is why U+FFFF is the limit: U+2588 becomes E2 96
    // 88.
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace sarvelina
