// Script characters are Unicode; the program's keys are code page 437 bytes.
#pragma once

#include <optional>

namespace sarvelina {

// The code page 437 code a key press of this character gives: ASCII stands
// for itself, the accented letters, symbols and box drawing for their upper
// half codes. No value for NUL (no key types it) or for a character the code
// page lacks.
std::optional<unsigned char> cp437FromUnicode(char32_t character);

}  // namespace sarvelina
