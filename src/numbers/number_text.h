// The number grammar shared by typed numbers and circuit files: optional
// sign, digits with one point, an E or D exponent, blanks inside ignored,
// type marks, &H and &O forms. Read in double precision, rounded once to Single.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace sarvelina {

struct NumberScan {
  enum class Outcome {
    Number,        // value holds the number read (0 when the text has no digits)
    Overflow,      // too large for a Single, with or without a mark; value is 0
    TypeMismatch,  // a type mark the number does not allow; value holds the
                   // number before the mark, and length stops before the mark
  };
  Outcome outcome = Outcome::Number;
  float value = 0.0f;
  // How many characters from the start belong to the number (its blanks and
  // type mark included); the rest of the text follows it. Blanks count only
  // when more of the number comes after them, so blanks after the number
  // are always part of the rest.
  std::size_t length = 0;
};

// Reads the longest number at the start of the text. Blanks (space, tab,
// carriage return, line feed) are ignored wherever they stand, before the
// number too.
//
// What counts as the number:
// - "+" or "-" alone, "." alone, "-." read as 0, with the sign and point
//   belonging to the number ("-" has length 1).
// - The exponent letter (E, e, D, d) belongs to the number only after at
//   least one digit; its sign and digits may be missing ("1E" and "1E+" read
//   as 1, with the letter and sign in the length). "E5" is no number at all.
// - A type mark must follow the last character of the number directly:
//   "!" and "#" always; "%" and "&" only after digits without point or
//   exponent, "%" only for -32768..32767.
// - "&H" (or "&h") and hexadecimal digits, "&O" (or "&o") or "&" and octal
//   digits read as whole numbers, a sign before them included; the marker
//   alone reads as 0.
// - A text with no number at its start has length 0 and value 0.
//
// Any length of text is read: digits beyond those that can change the
// rounding are only checked for being zero.
NumberScan scanNumber(std::string_view text);

// A whole line read as one number, as a prompt reads a typed answer: blanks
// may stand before and after it, nothing else. Either the number, or the
// message a prompt shows before "Redo from start" ("Overflow", "Type
// mismatch", or empty when the line simply is not one number).
struct NumberLine {
  std::optional<float> value;
  std::string_view message;
};
NumberLine readNumberLine(std::string_view line);

// The characters of a number as the grammar walks them, from a text in
// memory or from a stream that is never held whole.
class NumberSource {
 public:
  virtual ~NumberSource() = default;
  // The next character after any blanks, or '\0' at the end.
  virtual char peek() = 0;
  // The characters from the one peek gave on, as many as are at hand in one
  // piece, blanks not skipped: at least that one, unless at the end.
  virtual std::string_view ahead() = 0;
  // Takes `count` characters of what ahead gave.
  virtual void skip(std::size_t count) = 0;
  // Takes the character peek gave.
  void take() { skip(1); }
  // The character straight after the last one taken, with no blanks
  // between (a blank if there are some), or '\0' at the end.
  virtual char following() = 0;
  // Takes the character following gave.
  virtual void takeFollowing() = 0;
};

// The same reading as scanNumber, from a source of any length, in bounded
// memory; what the number took is the source's to know, so length stays 0.
NumberScan scanNumber(NumberSource& source);

}  // namespace sarvelina
