// The number grammar shared by typed numbers and circuit files: optional
// sign, digits with one point, an E or D exponent, blanks inside ignored,
// type marks, &H and &O forms. Read in double precision, rounded once to Single.
#pragma once

#include <cstddef>
#include <string_view>

namespace sarvelina {

struct NumberScan {
  enum class Outcome {
    Number,        // value holds the number read (0 when the text has no digits)
    Overflow,      // too large for a Single
    TypeMismatch,  // a type mark the number does not allow
  };
  Outcome outcome = Outcome::Number;
  float value = 0.0f;
  // How many characters from the start belong to the number (its blanks and
  // type mark included); the rest of the text follows it.
  std::size_t length = 0;
};

// Reads the longest number at the start of the text (no leading blanks skipped).
NumberScan scanNumber(std::string_view text);

}  // namespace sarvelina
