#include "numbers/format_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sarvelina {

namespace {

// The builtin rather than std::bit_cast: the browser build's library lacks the latter.
std::uint32_t bitsOf(float value) { return __builtin_bit_cast(std::uint32_t, value); }

// Every buffer here has a fixed size, so that printing a number on a screen
// never touches the heap.

// A float's exact expansion has at most 112 significant digits.
constexpr std::size_t kMaxDigits = 120;

// A non-negative whole number in base 10^9, least significant limb first.
// Large enough for any float scaled to a whole number (13 limbs, 117 digits).
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint32_t value) {
    limbs_[0] = value % kBase;
    count_ = 1;
    if (value >= kBase) limbs_[count_++] = value / kBase;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_[count_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }

  // Multiplies by base^count, in the largest steps that keep a limb product
  // inside 64 bits.
  void multiplyByPower(std::uint32_t base, int count, std::uint32_t bigStep, int bigStepCount) {
    for (; count >= bigStepCount; count -= bigStepCount) multiply(bigStep);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= base;
    if (rest != 1) multiply(rest);
  }

  // Writes the digits, no leading zeros; returns how many.
  std::size_t digits(char* out) const {
    char* end = std::to_chars(out, out + 9, limbs_[count_ - 1]).ptr;
    for (std::size_t i = count_ - 1; i-- > 0;) {
      char part[9];
      const char* partEnd = std::to_chars(part, part + 9, limbs_[i]).ptr;
      const auto length = static_cast<std::size_t>(partEnd - part);
      end = std::fill_n(end, 9 - length, '0');
      end = std::copy(static_cast<const char*>(part), partEnd, end);
    }
    return static_cast<std::size_t>(end - out);
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::array<std::uint32_t, 13> limbs_{};
  std::size_t count_ = 0;
};

// The magnitude as digits D (no leading zeros) and an exponent e, so that the
// magnitude is exactly D times 10^e.
struct Decimal {
  std::array<char, kMaxDigits> digits{};
  std::size_t count = 0;
  int exponent = 0;
};

// The exact decimal expansion of a finite, non-zero float: m * 2^k is
// m * 2^k * 10^0 for k >= 0 and m * 5^-k * 10^k for k < 0.
Decimal exactDecimal(float magnitude) {
  const std::uint32_t bits = bitsOf(magnitude);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7F'FFFF;
  int binaryExponent = -149;  // the denormal scale
  if (biased != 0) {
    mantissa |= 0x80'0000;
    binaryExponent = biased - 150;
  }
  Decimal result;
  DecimalInteger number(mantissa);
  if (binaryExponent >= 0) {
    number.multiplyByPower(2, binaryExponent, 1u << 30, 30);
  } else {
    number.multiplyByPower(5, -binaryExponent, 1'220'703'125u, 13);  // 5^13
    result.exponent = binaryExponent;
  }
  result.count = number.digits(result.digits.data());
  return result;
}

void dropTrailingZeros(Decimal& number) {
  while (number.count > 1 && number.digits[number.count - 1] == '0') {
    --number.count;
    ++number.exponent;
  }
}

// Keeps the first `places` digits, adding one unit in the last kept place
// when the first dropped digit is 5 or more. A carry out of the first digit
// turns the digits into "1" with the exponent grown to match.
void roundHalfUp(Decimal& number, std::size_t places) {
  if (number.count <= places) return;
  const bool up = number.digits[places] >= '5';
  number.exponent += static_cast<int>(number.count - places);
  number.count = places;
  if (up) {
    std::size_t i = places;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    if (i == 0) {
      number.digits[0] = '1';
      number.count = 1;
      number.exponent += static_cast<int>(places);
    } else {
      ++number.digits[i - 1];
    }
  }
  dropTrailingZeros(number);
}

// The longest text: a sign, seven digits, a point and a four-character exponent.
class Text {
 public:
  void add(char c) { chars_[size_++] = c; }
  void add(const char* from, std::size_t count) {
    std::memcpy(chars_.data() + size_, from, count);
    size_ += count;
  }
  void addRepeated(char c, std::size_t count) {
    std::fill_n(chars_.data() + size_, count, c);
    size_ += count;
  }
  std::string str() const { return std::string(chars_.data(), size_); }

 private:
  std::array<char, 16> chars_{};
  std::size_t size_ = 0;
};

void plainForm(const Decimal& number, Text& text) {
  const auto n = static_cast<int>(number.count);
  const int p = n + number.exponent;
  const char* digits = number.digits.data();
  if (p <= 0) {
    text.add('.');
    text.addRepeated('0', static_cast<std::size_t>(-p));
    text.add(digits, number.count);
  } else if (p < n) {
    text.add(digits, static_cast<std::size_t>(p));
    text.add('.');
    text.add(digits + p, static_cast<std::size_t>(n - p));
  } else {
    text.add(digits, number.count);
    text.addRepeated('0', static_cast<std::size_t>(p - n));
  }
}

void exponentForm(const Decimal& number, Text& text) {
  const auto n = static_cast<int>(number.count);
  const int x = number.exponent + n - 1;
  text.add(number.digits[0]);
  if (n > 1) {
    text.add('.');
    text.add(number.digits.data() + 1, number.count - 1);
  }
  text.add('E');
  text.add(x < 0 ? '-' : '+');
  const int magnitude = std::abs(x);
  if (magnitude < 10) text.add('0');
  char exponent[4];
  const char* end = std::to_chars(exponent, exponent + sizeof exponent, magnitude).ptr;
  text.add(exponent, static_cast<std::size_t>(end - exponent));
}

// The same seven digits without the long expansion, for the floats whose
// scaling to seven digits fits in 128 bits (those from about 1E-25 up): the
// value times a power of ten is divided out exactly and rounded half up by
// its remainder. A remainder just below the half, where rounding to 16
// digits first could matter, is left to the long way. No value when the
// quick way does not apply.
using Wide = unsigned __int128;

int bitLength(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

constexpr std::array<Wide, 39> kPowersOfTen = [] {
  std::array<Wide, 39> powers{};
  Wide power = 1;
  for (Wide& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

Wide powerOfTen(int exponent) { return kPowersOfTen[static_cast<std::size_t>(exponent)]; }

bool sevenDigitsQuickly(float magnitude, Decimal& out) {
  const std::uint32_t bits = bitsOf(magnitude);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7F'FFFF;
  int binaryExponent = -149;
  if (biased != 0) {
    mantissa |= 0x80'0000;
    binaryExponent = biased - 150;
  }
  constexpr int kRoom = 125;  // bits, leaving room for doubling the remainder
  // The decimal exponent of the leading digit, from the binary one; it may
  // be one too small, which the first division shows.
  const int topBit = binaryExponent + 31 - std::countl_zero(mantissa);
  int lead = static_cast<int>(std::floor(topBit * 0.30102999566398120));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = 6 - lead;  // the value times 10^scale has seven whole digits
    const int numeratorTwos = std::max(binaryExponent, 0);
    const int denominatorTwos = std::max(-binaryExponent, 0);
    if (numeratorTwos > kRoom || denominatorTwos > kRoom || std::abs(scale) > 38) return false;
    Wide numerator = Wide{mantissa} << numeratorTwos;
    Wide denominator = Wide{1} << denominatorTwos;
    const Wide power = powerOfTen(std::abs(scale));
    if (scale >= 0) {
      if (bitLength(numerator) + bitLength(power) > kRoom) return false;
      numerator *= power;
    } else {
      if (bitLength(denominator) + bitLength(power) > kRoom) return false;
      denominator *= power;
    }
    // With the power of ten on top, the divisor is a power of two: a shift.
    const bool twos = scale >= 0;
    std::uint64_t whole = static_cast<std::uint64_t>(twos ? numerator >> denominatorTwos : numerator / denominator);
    const Wide remainder = twos ? numerator & (denominator - 1) : numerator % denominator;
    if (whole >= 10'000'000) {
      ++lead;
      continue;
    }
    if (whole < 1'000'000) {
      --lead;
      continue;
    }
    const Wide twice = remainder * 2;
    if (twice < denominator && denominator - twice <= denominator / 1'000'000'000) return false;
    int exponent = -scale;
    if (twice >= denominator && ++whole == 10'000'000) {
      whole = 1'000'000;
      ++exponent;
    }
    out.count = static_cast<std::size_t>(std::to_chars(out.digits.data(), out.digits.data() + 8, whole).ptr -
                                         out.digits.data());
    out.exponent = exponent;
    dropTrailingZeros(out);
    return true;
  }
  return false;
}

}  // namespace

std::string formatNumber(float value) {
  // A negative zero prints as zero, with the space.
  const char sign = value < 0.0f ? '-' : ' ';
  if (value == 0.0f) return " 0";
  // No step of the program hands over a value that is not finite; should one
  // arrive, it is named rather than printed as digits that mean nothing.
  if (std::isnan(value)) return " NAN";
  Text text;
  text.add(sign);
  if (std::isinf(value)) {
    text.add("INF", 3);
    return text.str();
  }

  // A whole number of at most seven digits is its own digits, exactly.
  const float magnitude = std::fabs(value);
  if (magnitude < 1e7f) {
    const auto whole = static_cast<std::uint32_t>(magnitude);
    if (static_cast<float>(whole) == magnitude) {
      char digits[8];
      const char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
      text.add(digits, static_cast<std::size_t>(end - digits));
      return text.str();
    }
  }

  Decimal number;
  if (!sevenDigitsQuickly(magnitude, number)) {
    number = exactDecimal(magnitude);
    dropTrailingZeros(number);
    // Two roundings, in this order: 16 significant digits, then 7. The first
    // could only matter for an expansion reading 4, eight 9s, then 5 or more
    // from its 8th digit on; no float has one, but the rule is kept whole.
    roundHalfUp(number, 16);
    roundHalfUp(number, 7);
  }

  const auto n = static_cast<int>(number.count);
  const bool exponent = number.exponent < -7 || n + number.exponent > 7;
  if (exponent) {
    exponentForm(number, text);
  } else {
    plainForm(number, text);
  }
  return text.str();
}

}  // namespace sarvelina
