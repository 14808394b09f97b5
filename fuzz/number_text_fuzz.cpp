// scanNumber on arbitrary bytes. Beyond "no crash and no undefined
// behaviour" it checks what the reading promises:
// - it claims no more of the text than there is, and a type mismatch stops
//   right before the mark that does not suit;
// - a number read is finite, and an overflow carries no value;
// - the claimed part read alone, and read again with its blanks taken out,
//   gives the same number: blanks inside a number change nothing;
// - a plain decimal ("-12.5E3", "7D-2#") comes out as the C library's
//   correctly rounded conversion to double, rounded again to a Single, and
//   &H and &O numbers as their exact value rounded the same way;
// and, taking the first four bytes as a Single, that every number text the
// program writes reads back whole as a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "numbers/format_number.h"
#include "numbers/number_text.h"

namespace sarvelina {
namespace {

using fuzz::fail;

// Beyond this a double rounds to an infinite Single.
constexpr double kSingleOverflow = 0x1.ffffffp127;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A type mark the scan took (a mark that does not suit is never in the claimed part).
bool isMark(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (!isBlank(c)) kept += c;
  return kept;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const char* outcomeName(NumberScan::Outcome outcome) {
  switch (outcome) {
    case NumberScan::Outcome::Number:
      return "Number";
    case NumberScan::Outcome::Overflow:
      return "Overflow";
    case NumberScan::Outcome::TypeMismatch:
      return "TypeMismatch";
  }
  return "?";
}

std::string describe(const NumberScan& scan) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s %a, length %zu", outcomeName(scan.outcome), static_cast<double>(scan.value),
                scan.length);
  return buffer;
}

[[noreturn]] void failOn(std::string_view text, const std::string& what) {
  fail(what + " for \"" + fuzz::shown(text) + "\"");
}

// The value a number text with no blanks must read as, by an independent
// route, or nothing when the text is not of a form checked here. Sets
// overflow when the text is too large for a Single.
struct Expected {
  bool known = false;
  bool overflow = false;
  float value = 0.0f;
};

Expected fromDouble(double value) {
  Expected expected;
  expected.known = true;
  if (std::fabs(value) >= kSingleOverflow) {
    expected.overflow = true;
  } else {
    expected.value = value == 0.0 ? 0.0f : static_cast<float>(value);
  }
  return expected;
}

// "[+-]digits[.digits][(E|D)[+-]digits][mark]" and its shorter forms.
Expected expectedDecimal(std::string text) {
  if (!text.empty() && isMark(text.back())) text.pop_back();
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i < text.size()) {
    if (!digits) return {};
    if (text[i] != 'E' && text[i] != 'e' && text[i] != 'D' && text[i] != 'd') return {};
    text[i++] = 'e';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i < text.size()) return {};
  }
  // strtod takes the longest decimal it can; "1e" and "1e+" read as 1 there as well.
  return fromDouble(digits ? std::strtod(text.c_str(), nullptr) : 0.0);
}

// "[+-]&H hex digits" or "[+-]&[O] octal digits", short enough for 64 bits.
Expected expectedRadix(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!text.starts_with('&')) return {};
  text.remove_prefix(1);
  int base = 8;
  if (!text.empty() && (text[0] == 'H' || text[0] == 'h')) {
    base = 16;
    text.remove_prefix(1);
  } else if (!text.empty() && (text[0] == 'O' || text[0] == 'o')) {
    text.remove_prefix(1);
  }
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  if (!text.empty() && isMark(text.back())) text.remove_suffix(1);
  if (text.size() > (base == 16 ? 16u : 21u)) return {};
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (isDigit(c)) digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0 || digit >= base) return {};
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  const double magnitude = static_cast<double>(value);
  return fromDouble(negative ? -magnitude : magnitude);
}

void checkScan(std::string_view text) {
  const NumberScan scan = scanNumber(text);
  if (scan.length > text.size()) failOn(text, "claimed past the end: " + describe(scan));
  switch (scan.outcome) {
    case NumberScan::Outcome::Number:
      if (!std::isfinite(scan.value)) failOn(text, "a number that is not finite: " + describe(scan));
      break;
    case NumberScan::Outcome::Overflow:
      if (!sameBits(scan.value, 0.0f)) failOn(text, "an overflow with a value: " + describe(scan));
      break;
    case NumberScan::Outcome::TypeMismatch:
      if (!std::isfinite(scan.value)) failOn(text, "a mismatch that is not finite: " + describe(scan));
      if (scan.length >= text.size() || (text[scan.length] != '%' && text[scan.length] != '&'))
        failOn(text, "a mismatch not stopped before its mark: " + describe(scan));
      break;
  }
  // Without the mark that does not suit, the number before it is read as it stands.
  const NumberScan::Outcome outcome =
      scan.outcome == NumberScan::Outcome::TypeMismatch ? NumberScan::Outcome::Number : scan.outcome;

  const std::string_view claimed = text.substr(0, scan.length);
  const NumberScan again = scanNumber(claimed);
  if (again.outcome != outcome || !sameBits(again.value, scan.value) || again.length != scan.length)
    failOn(text, "its own number part reads otherwise: " + describe(scan) + " then " + describe(again));

  const std::string packed = withoutBlanks(claimed);
  const NumberScan tight = scanNumber(packed);
  if (tight.outcome != outcome || !sameBits(tight.value, scan.value) || tight.length != packed.size())
    failOn(text, "blanks changed the number: " + describe(scan) + " then " + describe(tight));

  if (scan.length == 0) return;
  Expected expected = expectedDecimal(packed);
  if (!expected.known) expected = expectedRadix(packed);
  if (!expected.known) return;
  if (expected.overflow != (outcome == NumberScan::Outcome::Overflow) ||
      (!expected.overflow && !sameBits(expected.value, scan.value))) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " (expected %s%a)", expected.overflow ? "overflow " : "",
                  static_cast<double>(expected.value));
    failOn(text, "a wrong value: " + describe(scan) + buffer);
  }
}

// The program's number texts must read back whole, as a finite number.
void checkWrittenNumber(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  float value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return;
  const std::string text = formatNumber(value);
  if (text.size() < 2 || text.size() > 13) failOn(text, "a number text of the wrong length");
  const NumberScan scan = scanNumber(text);
  if (scan.outcome != NumberScan::Outcome::Number || scan.length != text.size() || !std::isfinite(scan.value))
    failOn(text, "a written number that does not read back: " + describe(scan));
  if ((value < 0) != (scan.value < 0) && value != 0 && scan.value != 0)
    failOn(text, "a written number that reads back with the other sign");
}

}  // namespace
}  // namespace sarvelina

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sarvelina::checkScan(std::string_view(reinterpret_cast<const char*>(data), size));
  sarvelina::checkWrittenNumber(data, size);
  return 0;
}
