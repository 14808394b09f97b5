// The shortest decimal text that reads back to the same number, in the form
// std::to_chars gives without a format (plain or exponent, whichever is
// shorter: "50000", "1.0909091", "6.056339e-06"). The browser's C++ library
// has no floating-point to_chars, so there the digits are found by trying
// each precision in turn; both ways write the same bytes.
#pragma once

#include <string>

namespace sarvelina::solve {

std::string shortestNumber(float value);
std::string shortestNumber(double value);

// The trying way, on every build, for its test against to_chars.
std::string shortestNumberByTrial(float value);
std::string shortestNumberByTrial(double value);

}  // namespace sarvelina::solve
