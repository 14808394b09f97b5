#include "numbers/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sarvelina {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// From this magnitude on a double rounds to float infinity: FLT_MAX plus half
// of its last unit, where the tie goes to the even neighbour 2^128.
constexpr double kSingleOverflow = 0x1.ffffffp127;

// Walks the text over the blanks that may stand anywhere inside a number.
// A blank becomes part of the number only when a later character is taken.
class TextSource final : public NumberSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) { next_ = skipBlanks(0); }

  char peek() override { return next_ < text_.size() ? text_[next_] : '\0'; }
  std::string_view ahead() override { return text_.substr(next_); }
  void skip(std::size_t count) override {
    end_ = next_ + count;
    next_ = skipBlanks(end_);
  }
  char following() override { return end_ < text_.size() ? text_[end_] : '\0'; }
  void takeFollowing() override {
    ++end_;
    next_ = skipBlanks(end_);
  }
  std::size_t length() const { return end_; }

 private:
  std::size_t skipBlanks(std::size_t from) const {
    while (from < text_.size() && isBlank(text_[from])) ++from;
    return from;
  }
  std::string_view text_;
  std::size_t end_ = 0;
  std::size_t next_ = 0;
};

// The digits of a decimal number, kept as text for a correctly rounded
// conversion. A double's rounding is settled by its first 767 significant
// digits, so the digits after the first kKeptDigits only matter as "zero or
// not"; that keeps a number of any length cheap to read.
class DecimalDigits {
 public:
  // Digits that follow one another, all before the point or all after it.
  void add(std::string_view run, bool afterPoint) {
    anyDigit_ = anyDigit_ || !run.empty();
    if (significant_.empty()) {
      // Leading zeros only move the point.
      const std::size_t zeros = std::min(run.find_first_not_of('0'), run.size());
      if (afterPoint) scale_ -= static_cast<long long>(zeros);
      run.remove_prefix(zeros);
    }
    const std::size_t kept = std::min(run.size(), kKeptDigits - significant_.size());
    significant_.append(run.substr(0, kept));
    if (afterPoint) scale_ -= static_cast<long long>(kept);
    run.remove_prefix(kept);
    if (!afterPoint) scale_ += static_cast<long long>(run.size());
    droppedNonZero_ = droppedNonZero_ || run.find_first_not_of('0') != std::string_view::npos;
  }
  bool anyDigit() const { return anyDigit_; }

  // The magnitude times 10^exponent, correctly rounded to double
  // (infinity beyond the double range).
  double toDouble(long long exponent) const {
    if (significant_.empty()) return 0.0;
    std::string digits = significant_;
    long long scale = scale_ + exponent;
    if (droppedNonZero_) {
      // One more non-zero digit past the kept ones keeps the rounding direction.
      digits += '1';
      --scale;
    }
    const long long leading = scale + static_cast<long long>(digits.size()) - 1;
    if (leading > 400) return HUGE_VAL;
    if (leading < -400) return 0.0;
    digits += 'e';
    digits += std::to_string(scale);
    return std::strtod(digits.c_str(), nullptr);
  }

 private:
  static constexpr std::size_t kKeptDigits = 800;
  std::string significant_;
  long long scale_ = 0;  // the number is significant_ times 10^scale_
  bool droppedNonZero_ = false;
  bool anyDigit_ = false;
};

// Hexadecimal digits (a whole number) correctly rounded to double.
double hexToDouble(std::string_view hex) {
  const std::size_t first = hex.find_first_not_of('0');
  if (first == std::string_view::npos) return 0.0;
  hex.remove_prefix(first);
  // 64 digits are 2^252 and more, far past a Single: no need to convert them.
  if (hex.size() > 64) return HUGE_VAL;
  const std::string text = "0x" + std::string(hex) + "p0";
  return std::strtod(text.c_str(), nullptr);
}

// Octal digits regrouped four bits at a time into hexadecimal digits.
std::string octalToHex(const std::string& octal) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string hex;
  unsigned bits = 0;
  // Leading zero bits so that the bit count becomes a multiple of four.
  int bitCount = static_cast<int>((4 - (3 * (octal.size() % 4)) % 4) % 4);
  for (const char digit : octal) {
    bits = (bits << 3) | static_cast<unsigned>(digit - '0');
    bitCount += 3;
    while (bitCount >= 4) {
      bitCount -= 4;
      hex += kHexDigits[(bits >> bitCount) & 0xF];
      bits &= (1u << bitCount) - 1;
    }
  }
  return hex;
}

struct Body {
  double value = 0.0;
  bool anyDigit = false;
  bool wholeForm = false;  // written without point and exponent
};

// After "&": "H" and hexadecimal digits, or "O" (or nothing) and octal digits.
// Only the significant digits are kept, and no more than can leave a number
// within reach of a Single: more of them make it too large whatever they are.
Body readRadixBody(NumberSource& reader) {
  constexpr std::size_t kKeptRadixDigits = 64;
  bool hex = false;
  const char marker = reader.peek();
  if (marker == 'H' || marker == 'h') {
    hex = true;
    reader.take();
  } else if (marker == 'O' || marker == 'o') {
    reader.take();
  }
  std::string digits;
  bool anyDigit = false;
  bool tooMany = false;
  while (hex ? isHexDigit(reader.peek()) : isOctalDigit(reader.peek())) {
    const char digit = reader.peek();
    anyDigit = true;
    if (digits.size() == kKeptRadixDigits) {
      tooMany = true;
    } else if (!digits.empty() || digit != '0') {
      digits += digit;
    }
    reader.take();
  }
  const double value = tooMany ? HUGE_VAL : hexToDouble(hex ? digits : octalToHex(digits));
  return {value, anyDigit, true};
}

Body readDecimalBody(NumberSource& reader) {
  DecimalDigits digits;
  bool point = false;
  for (;;) {
    const char c = reader.peek();
    if (isDigit(c)) {
      // A run of digits at once, so that a number of any length reads at
      // the speed of memory.
      const std::string_view ahead = reader.ahead();
      std::size_t run = 1;
      while (run < ahead.size() && isDigit(ahead[run])) ++run;
      digits.add(ahead.substr(0, run), point);
      reader.skip(run);
      continue;
    }
    if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    reader.take();
  }
  long long exponent = 0;
  bool exponentWritten = false;
  const char letter = reader.peek();
  if (digits.anyDigit() && (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd')) {
    exponentWritten = true;
    reader.take();
    bool negative = false;
    if (reader.peek() == '+' || reader.peek() == '-') {
      negative = reader.peek() == '-';
      reader.take();
    }
    // Far beyond any double; growing it further changes nothing.
    constexpr long long kExponentCap = 1'000'000'000;
    while (isDigit(reader.peek())) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (reader.peek() - '0');
      reader.take();
    }
    if (negative) exponent = -exponent;
  }
  return {digits.toDouble(exponent), digits.anyDigit(), !point && !exponentWritten};
}

// Only "%" names a range of its own; "&" asks for a whole number, nothing more.
bool fitsMark(char mark, double value) { return mark != '%' || (value >= -32768.0 && value <= 32767.0); }

}  // namespace

NumberScan scanNumber(std::string_view text) {
  TextSource source(text);
  NumberScan scan = scanNumber(source);
  scan.length = source.length();
  return scan;
}

NumberScan scanNumber(NumberSource& reader) {
  bool negative = false;
  if (reader.peek() == '+' || reader.peek() == '-') {
    negative = reader.peek() == '-';
    reader.take();
  }
  Body body;
  if (reader.peek() == '&') {
    reader.take();
    body = readRadixBody(reader);
  } else {
    body = readDecimalBody(reader);
  }
  const double value = negative ? -body.value : body.value;

  NumberScan scan;
  if (body.anyDigit) {
    const char mark = reader.following();
    if (mark == '!' || mark == '#' || mark == '%' || mark == '&') {
      const bool wholeMark = mark == '%' || mark == '&';
      if (wholeMark && (!body.wholeForm || !fitsMark(mark, value))) {
        scan.outcome = NumberScan::Outcome::TypeMismatch;
      } else {
        reader.takeFollowing();
      }
    }
  }
  // Too large is the first fault of a number, whatever mark follows it.
  if (std::fabs(value) >= kSingleOverflow) {
    scan.outcome = NumberScan::Outcome::Overflow;
    return scan;
  }
  // A zero reads as plain zero, whatever sign was typed before it.
  scan.value = value == 0.0 ? 0.0f : static_cast<float>(value);
  return scan;
}

NumberLine readNumberLine(std::string_view line) {
  // A typed line's blanks: spaces, tabs and line feeds.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  const NumberScan scan = scanNumber(line);
  switch (scan.outcome) {
    case NumberScan::Outcome::Overflow:
      return {std::nullopt, "Overflow"};
    case NumberScan::Outcome::TypeMismatch:
      return {std::nullopt, "Type mismatch"};
    case NumberScan::Outcome::Number:
      break;
  }
  for (const char c : line.substr(scan.length)) {
    if (!blank(c)) return {std::nullopt, ""};
  }
  return {scan.value, ""};
}

}  // namespace sarvelina
