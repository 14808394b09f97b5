/*
 * Does extended-precision arithmetic with 128-bit integers. Each operator settles the special
 * kinds first, then builds a 128-bit magnitude with its top bit set, plus a sticky flag for
 * non-zero bits that fell below it. That goes through round to roundToPrecision, the one place
 * where precision is lost, so a result is rounded only once. toSingle uses the same core with 24
 * bits instead of 64, while fromBits and the two encoders translate the memory image without
 * rounding.
 */
#include "circuit/soft_extended.h"

#include <cstring>
#include <utility>

namespace sarvelina {
namespace {

using Wide = unsigned __int128;

// Exponents are unbiased and belong to the leading bit: 1.0 has exponent 0. Both precisions count
// the leading bit, which a Single does not store for normal values.
constexpr int kExtendedPrecision = 64;
constexpr std::int32_t kExtendedMinExponent = -16382;
constexpr std::int32_t kExtendedMaxExponent = 16383;
constexpr std::int32_t kExtendedBias = 16383;
constexpr int kSinglePrecision = 24;
constexpr std::int32_t kSingleMinExponent = -126;
constexpr std::int32_t kSingleMaxExponent = 127;

// The value must not be zero, for which __builtin_clzll is undefined; both callers return early on
// zero.
int leadingZeros(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) return __builtin_clzll(high);
  return 64 + __builtin_clzll(static_cast<std::uint64_t>(value));
}

// A magnitude rounded to a format's precision: significand x 2^(exponent - 63),
// the significand's top bit set, unless it rounded to zero.
struct Rounded {
  // When set, the other two fields are 0 and carry no value.
  bool zero;
  std::int32_t exponent;
  std::uint64_t significand;
};

// Rounds magnitude x 2^(exponent - 127) (top bit of magnitude set; sticky
// says that non-zero bits lie below it) to `precision` bits, fewer where the
// exponent is below the format's smallest normal one, to nearest, ties to
// even. The exponent of the result is not bounded above: the caller decides
// what overflows.
Rounded roundToPrecision(std::int32_t exponent, Wide magnitude, bool sticky, int precision, std::int32_t minExponent) {
  std::int64_t kept = precision;
  // Denormals lose one bit for each step below the smallest normal exponent. For a Single at
  // 2^-140 that leaves 24 - 14 = 10 bits, reaching from 2^-140 down to 2^-149.
  if (exponent < minExponent) kept -= std::int64_t{minExponent} - exponent;
  if (kept < 0) return {true, 0, 0};  // below half the smallest denormal
  const int discard = 128 - static_cast<int>(kept);
  // With no bits kept, discard is 128, a shift the type does not allow, hence the explicit 0. The
  // round bit is then the magnitude's top bit, which is set: exactly half the smallest denormal
  // ties to even zero, and anything more rounds up to 1.
  Wide keptBits = discard >= 128 ? 0 : magnitude >> discard;
  const bool roundBit = ((magnitude >> (discard - 1)) & 1) != 0;
  const Wide below = magnitude & ((Wide{1} << (discard - 1)) - 1);
  if (roundBit && (sticky || below != 0 || (keptBits & 1) != 0)) ++keptBits;
  if (keptBits == 0) return {true, 0, 0};
  // keptBits is at most 2^64 (a carry out of a full-width significand).
  const int top = 127 - leadingZeros(keptBits);
  // Moves the top bit to position 63. The right shift occurs only after a carry to 2^64 and drops
  // a zero bit.
  const auto significand = static_cast<std::uint64_t>(top <= 63 ? keptBits << (63 - top) : keptBits >> (top - 63));
  // Without a carry, discard + top is 127 and the exponent stays; a carry makes top one larger and
  // so raises it by one.
  return {false, exponent - 127 + discard + top, significand};
}

}  // namespace

SoftExtended::SoftExtended(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  negative_ = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xff;
  const std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0xff) {
    kind_ = fraction == 0 ? Kind::Infinite : Kind::NotANumber;
  } else if (biased == 0) {
    if (fraction == 0) return;  // a signed zero
    // A denormal is fraction x 2^-149 and is normalised here. For fraction 1, top is 0, the
    // exponent -149 and the significand 2^63.
    const int top = 63 - __builtin_clzll(fraction);
    kind_ = Kind::Finite;
    exponent_ = top - 149;
    significand_ = std::uint64_t{fraction} << (63 - top);
  } else {
    kind_ = Kind::Finite;
    exponent_ = static_cast<std::int32_t>(biased) - 127;
    significand_ = std::uint64_t{0x800000 | fraction} << 40;
  }
}

// Magnitude must have its top bit set. Overflow is tested after rounding, so a carry past the
// largest exponent also gives infinity.
SoftExtended SoftExtended::round(bool negative, std::int32_t exponent, Wide magnitude, bool sticky) {
  const Rounded r = roundToPrecision(exponent, magnitude, sticky, kExtendedPrecision, kExtendedMinExponent);
  if (r.zero) return zero(negative);
  if (r.exponent > kExtendedMaxExponent) return infinity(negative);
  return {Kind::Finite, negative, r.exponent, r.significand};
}

// Subtraction is addition with b's sign flipped up front, so the early returns of b below already
// give the right sign for 0 - x.
SoftExtended SoftExtended::sum(SoftExtended a, SoftExtended b, bool negateB) {
  b.negative_ = b.negative_ != negateB;
  if (a.kind_ == Kind::NotANumber || b.kind_ == Kind::NotANumber) return notANumber();
  if (a.kind_ == Kind::Infinite) {
    if (b.kind_ == Kind::Infinite && a.negative_ != b.negative_) return notANumber();
    return a;
  }
  if (b.kind_ == Kind::Infinite) return b;
  // Zeros of unlike sign add to +0 when rounding to nearest; only two negative zeros give -0.
  if (a.kind_ == Kind::Zero && b.kind_ == Kind::Zero) return zero(a.negative_ && b.negative_);
  if (a.kind_ == Kind::Zero) return b;
  if (b.kind_ == Kind::Zero) return a;

  // With the larger magnitude in a, the difference cannot go negative and the result takes a's
  // sign.
  if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
    std::swap(a, b);
  }
  const Wide larger = Wide{a.significand_} << 64;
  Wide smaller = Wide{b.significand_} << 64;
  const std::int64_t shift = std::int64_t{a.exponent_} - b.exponent_;
  bool sticky = false;
  // A shift of 128 or more is undefined for the type; b then lies wholly below the 128 bits and
  // counts only as sticky.
  if (shift >= 128) {
    sticky = true;
    smaller = 0;
  } else if (shift > 0) {
    sticky = (smaller & ((Wide{1} << shift) - 1)) != 0;
    smaller >>= shift;
  }
  std::int32_t exponent = a.exponent_;
  if (a.negative_ == b.negative_) {
    Wide total = larger + smaller;
    // Unsigned wraparound reveals the carry. For 1 + 1 both terms are 2^127, the total wraps to 0,
    // and the lines below restore 2^127 with the exponent one higher.
    if (total < larger) {  // carried out of 128 bits
      sticky = sticky || (total & 1) != 0;
      total = (total >> 1) | (Wide{1} << 127);
      ++exponent;
    }
    return round(a.negative_, exponent, total, sticky);
  }
  // The bits shifted out only matter as "something below": folding them into
  // the lowest bit keeps the difference on the same side of every rounding
  // boundary, which all lie far above that bit.
  if (sticky) smaller |= 1;
  Wide difference = larger - smaller;
  if (difference == 0) return zero(false);
  // Bits were shifted out only if the exponents differ by more than 64, and then at most one
  // leading bit cancels. Deep cancellation needs exponents at most one apart, where the difference
  // is exact.
  const int normalise = leadingZeros(difference);
  difference <<= normalise;
  exponent -= normalise;
  return round(a.negative_, exponent, difference, false);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) { return SoftExtended::sum(a, b, false); }

SoftExtended operator-(SoftExtended a, SoftExtended b) { return SoftExtended::sum(a, b, true); }

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  using Kind = SoftExtended::Kind;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NotANumber || b.kind_ == Kind::NotANumber) return SoftExtended::notANumber();
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return SoftExtended::notANumber();
    return SoftExtended::infinity(negative);
  }
  if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return SoftExtended::zero(negative);
  Wide product = Wide{a.significand_} * b.significand_;
  // Two significands in [2^63, 2^64) multiply to [2^126, 2^128). The extra 1 assumes bit 127 is
  // set; 1 x 1 gives 2^126, so the shift below takes it back.
  std::int32_t exponent = a.exponent_ + b.exponent_ + 1;
  if ((product >> 127) == 0) {
    product <<= 1;
    --exponent;
  }
  return SoftExtended::round(negative, exponent, product, false);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  using Kind = SoftExtended::Kind;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NotANumber || b.kind_ == Kind::NotANumber) return SoftExtended::notANumber();
  if (a.kind_ == Kind::Infinite) {
    return b.kind_ == Kind::Infinite ? SoftExtended::notANumber() : SoftExtended::infinity(negative);
  }
  if (b.kind_ == Kind::Infinite) return SoftExtended::zero(negative);
  if (b.kind_ == Kind::Zero) {
    return a.kind_ == Kind::Zero ? SoftExtended::notANumber() : SoftExtended::infinity(negative);
  }
  if (a.kind_ == Kind::Zero) return SoftExtended::zero(negative);

  // Long division in two 64-bit steps gives 128 quotient bits, the top one
  // set; the last remainder says whether anything lies below them.
  Wide numerator;
  std::int32_t exponent;
  // The shift is chosen so that the first quotient lies in [2^63, 2^64). For 1 / 3, written 1.0 x
  // 2^0 over 1.5 x 2^1, the second branch gives exponent 0 - 1 - 1 = -2, and 1/3 is 1.33 x 2^-2.
  if (a.significand_ >= b.significand_) {
    numerator = Wide{a.significand_} << 63;
    exponent = a.exponent_ - b.exponent_;
  } else {
    numerator = Wide{a.significand_} << 64;
    exponent = a.exponent_ - b.exponent_ - 1;
  }
  const Wide high = numerator / b.significand_;
  // The remainder is below the 64-bit divisor, so the shift cannot overflow and low fits in 64
  // bits without touching high.
  const Wide next = (numerator % b.significand_) << 64;
  const Wide low = next / b.significand_;
  const bool sticky = next % b.significand_ != 0;
  return SoftExtended::round(negative, exponent, (high << 64) | low, sticky);
}

float SoftExtended::toSingle() const {
  std::uint32_t bits = negative_ ? 0x80000000u : 0;
  switch (kind_) {
    case Kind::Zero:
      break;
    case Kind::Infinite:
      bits |= 0x7f800000u;
      break;
    case Kind::NotANumber:
      bits |= 0x7fc00000u;
      break;
    case Kind::Finite: {
      const Rounded r =
          roundToPrecision(exponent_, Wide{significand_} << 64, false, kSinglePrecision, kSingleMinExponent);
      if (r.zero) break;
      if (r.exponent > kSingleMaxExponent) {
        bits |= 0x7f800000u;
      } else if (r.exponent >= kSingleMinExponent) {
        bits |= static_cast<std::uint32_t>(r.exponent + 127) << 23;
        bits |= static_cast<std::uint32_t>(r.significand >> 40) & 0x7fffffu;
      } else {
        // The exponent field stays 0 and the leading bit is stored openly. At 2^-149 the shift is
        // 63 and leaves fraction 1. A value rounded up to 2^-126 takes the normal branch instead.
        bits |= static_cast<std::uint32_t>(r.significand >> (40 + kSingleMinExponent - r.exponent));
      }
      break;
    }
  }
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

SoftExtended SoftExtended::fromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  const bool negative = (signAndExponent >> 15) != 0;
  const std::int32_t biased = signAndExponent & 0x7fff;
  const bool leadingBit = (significand >> 63) != 0;
  if (biased == 0x7fff) {
    if (leadingBit && (significand << 1) == 0) return infinity(negative);
    return notANumber();
  }
  if (biased == 0) {
    if (significand == 0) return zero(negative);
    // Significand 1 gives a shift of 63 and exponent -16445; significandBits shifts it back by the
    // same 63.
    const int normalise = __builtin_clzll(significand);
    return {Kind::Finite, negative, kExtendedMinExponent - normalise, significand << normalise};
  }
  if (!leadingBit) return notANumber();
  return {Kind::Finite, negative, biased - kExtendedBias, significand};
}

std::uint16_t SoftExtended::signAndExponentBits() const {
  const std::uint16_t sign = negative_ ? 0x8000 : 0;
  switch (kind_) {
    case Kind::Zero:
      return sign;
    case Kind::Infinite:
    case Kind::NotANumber:
      return sign | 0x7fff;
    case Kind::Finite:
      break;
  }
  if (exponent_ < kExtendedMinExponent) return sign;
  return sign | static_cast<std::uint16_t>(exponent_ + kExtendedBias);
}

std::uint64_t SoftExtended::significandBits() const {
  switch (kind_) {
    case Kind::Zero:
      return 0;
    case Kind::Infinite:
      return std::uint64_t{1} << 63;
    case Kind::NotANumber:
      return std::uint64_t{3} << 62;
    case Kind::Finite:
      break;
  }
  // Loses nothing, because rounding has already cleared the bits below the denormal grid.
  if (exponent_ < kExtendedMinExponent) return significand_ >> (kExtendedMinExponent - exponent_);
  return significand_;
}

}  // namespace sarvelina
