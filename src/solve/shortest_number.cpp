/*
 * Writes a float or double as its shortest text, through std::to_chars where the library has it
 * and by trial where it has not. The trial prints the number with more and more digits until one
 * text reads back equal, splits that text into digits and a decimal exponent, and builds the plain
 * and the exponent form to choose between.
 */
#include "solve/shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace sarvelina::solve {

namespace {

// Parses in the number's own type: reading a float as a double and then narrowing it would round
// twice and could accept or reject the wrong digits.
template <typename T>
T readBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// The plain form of `digits` × 10^(exponent − digits + 1).
std::string plainForm(const std::string& digits, int exponent) {
  // Three cases: "25" with exponent -2 gives "0.025", "5" with 4 gives "50000", and "10909091"
  // with 0 gives "1.0909091".
  const auto count = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (exponent + 1 >= count) return digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
  const auto point = static_cast<std::size_t>(exponent + 1);
  return digits.substr(0, point) + "." + digits.substr(point);
}

// The exponent has a sign and at least two digits, as to_chars writes it: "6056339" with -6 gives
// "6.056339e-06".
std::string exponentForm(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

template <typename T>
std::string byTrial(T value) {
  // -0 compares equal to 0, so its sign has to be read with signbit.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = value < 0 ? "-" : "";
  const T magnitude = std::fabs(value);
  // Room for the largest double written out by "%.0f" below, which takes 309 digits.
  char text[320];
  // The first precision that reads back is the shortest. max_digits10 digits after the point are
  // always enough, which bounds the loop.
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(magnitude));
    if (readBack<T>(text) == magnitude || precision == std::numeric_limits<T>::max_digits10) break;
  }
  // "d.ddde±xx" as digits and an exponent, trailing zeros dropped.
  const std::string written(text);
  const std::size_t e = written.find('e');
  // At precision 0 there is no point and the 'e' stands at index 1; otherwise the digits resume at
  // index 2.
  std::string digits = written.substr(0, 1) + (e > 1 ? written.substr(2, e - 2) : "");
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(written.c_str() + e + 1);
  std::string plain = plainForm(digits, exponent);
  // A whole number in the plain form is written exactly, as to_chars writes it.
  if (exponent + 1 >= static_cast<int>(digits.size())) {
    // 123456789.0f is stored as 123456792. Its shortest digits padded with a zero would read
    // 123456790, so the exact value is printed instead; the length stays the same.
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(magnitude));
    plain = text;
  }
  const std::string scientific = exponentForm(digits, exponent);
  // A tie goes to the plain form: 50000 is as short as 5e+04, but 100000 loses to 1e+05.
  return sign + (scientific.size() < plain.size() ? scientific : plain);
}

template <typename T>
std::string shortest(T value) {
#if defined(__cpp_lib_to_chars)
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return {text, result.ptr};
#else
  return byTrial(value);
#endif
}

}  // namespace

std::string shortestNumber(float value) { return shortest(value); }
std::string shortestNumber(double value) { return shortest(value); }
std::string shortestNumberByTrial(float value) { return byTrial(value); }
std::string shortestNumberByTrial(double value) { return byTrial(value); }

}  // namespace sarvelina::solve
