// The page speaks code page 437; scripts, the window's text input and the
// terminals behind the console speak Unicode as UTF-8. One table serves them all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sarvelina {

// The code of a character: ASCII stands for itself, the accented letters,
// symbols and box drawing for their upper-half codes. No value for NUL (no
// key types it) or for a character the code page lacks.
std::optional<unsigned char> cp437FromUnicode(char32_t character);

// The character a code shows; codes below 128 stand for themselves.
char32_t unicodeFromCp437(unsigned char code);

// Decodes the UTF-8 character at text[at] and moves past it. Malformed,
// overlong, surrogate or cut-short sequences give no value and move past
// their first byte only.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at);

// Appends a character (at most U+FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t character);

}  // namespace sarvelina
