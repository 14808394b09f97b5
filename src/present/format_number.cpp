#include "present/format_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sarvelina {

namespace {

// A non-negative whole number in base 10^9, least significant limb first.
// Large enough for any float scaled to a whole number (at most 112 digits).
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint32_t value) {
    limbs_.push_back(value % kBase);
    if (value >= kBase) limbs_.push_back(value / kBase);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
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

  std::string digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text.append(9 - part.size(), '0');
      text += part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// The magnitude as digits D (no leading zeros) and an exponent e, so that the
// magnitude is exactly D times 10^e.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The exact decimal expansion of a finite, non-zero float: m * 2^k is
// m * 2^k * 10^0 for k >= 0 and m * 5^-k * 10^k for k < 0.
Decimal exactDecimal(float magnitude) {
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7F'FFFF;
  int binaryExponent = -149;  // the denormal scale
  if (biased != 0) {
    mantissa |= 0x80'0000;
    binaryExponent = biased - 150;
  }
  DecimalInteger number(mantissa);
  Decimal result;
  if (binaryExponent >= 0) {
    number.multiplyByPower(2, binaryExponent, 1u << 30, 30);
  } else {
    number.multiplyByPower(5, -binaryExponent, 1'220'703'125u, 13);  // 5^13
    result.exponent = binaryExponent;
  }
  result.digits = number.digits();
  return result;
}

void dropTrailingZeros(Decimal& number) {
  const std::size_t last = number.digits.find_last_not_of('0');
  number.exponent += static_cast<int>(number.digits.size() - (last + 1));
  number.digits.resize(last + 1);
}

// Keeps the first `places` digits, adding one unit in the last kept place
// when the first dropped digit is 5 or more. A carry out of the first digit
// turns the digits into "1" with the exponent grown to match.
void roundHalfUp(Decimal& number, std::size_t places) {
  if (number.digits.size() <= places) return;
  const bool up = number.digits[places] >= '5';
  number.exponent += static_cast<int>(number.digits.size() - places);
  number.digits.resize(places);
  if (up) {
    std::size_t i = places;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    if (i == 0) {
      number.digits = "1";
      number.exponent += static_cast<int>(places);
    } else {
      ++number.digits[i - 1];
    }
  }
  dropTrailingZeros(number);
}

std::string plainForm(const Decimal& number) {
  const auto n = static_cast<int>(number.digits.size());
  const int p = n + number.exponent;
  if (p <= 0) return "." + std::string(static_cast<std::size_t>(-p), '0') + number.digits;
  if (p < n) {
    std::string text = number.digits;
    text.insert(static_cast<std::size_t>(p), 1, '.');
    return text;
  }
  return number.digits + std::string(static_cast<std::size_t>(p - n), '0');
}

std::string exponentForm(const Decimal& number) {
  const auto n = static_cast<int>(number.digits.size());
  const int x = number.exponent + n - 1;
  std::string text(1, number.digits[0]);
  if (n > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  text += x < 0 ? "E-" : "E+";
  const int magnitude = std::abs(x);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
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
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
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
    out.digits = std::to_string(whole);
    out.exponent = exponent;
    dropTrailingZeros(out);
    return true;
  }
  return false;
}

}  // namespace

std::string formatNumber(float value) {
  // A negative zero prints as zero, with the space.
  const std::string sign = value < 0.0f ? "-" : " ";
  if (value == 0.0f) return " 0";
  // No step of the program hands over a value that is not finite; should one
  // arrive, it is named rather than printed as digits that mean nothing.
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return sign + "INF";

  Decimal number;
  if (!sevenDigitsQuickly(std::fabs(value), number)) {
    number = exactDecimal(std::fabs(value));
    dropTrailingZeros(number);
    // Two roundings, in this order: 16 significant digits, then 7. The first
    // could only matter for an expansion reading 4, eight 9s, then 5 or more
    // from its 8th digit on; no float has one, but the rule is kept whole.
    roundHalfUp(number, 16);
    roundHalfUp(number, 7);
  }

  const auto n = static_cast<int>(number.digits.size());
  const bool exponent = number.exponent < -7 || n + number.exponent > 7;
  return sign + (exponent ? exponentForm(number) : plainForm(number));
}

}  // namespace sarvelina
