// An extended-precision number in software: a sign, a 15-bit exponent range
// and a 64-bit significand, the format whose results the formulas are defined
// by. Targets whose `long double` is that format use the hardware instead;
// this type is for the others (a 128-bit software float rounds differently,
// and a plain double too early).
//
// Every operation is correctly rounded to nearest, ties to even, with the
// format's gradual underflow and its overflow to infinity, so that each
// result equals, bit for bit, the one the hardware gives.
#pragma once

#include <cstdint>

namespace sarvelina {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  SoftExtended(float value);           // NOLINT(google-explicit-constructor): exact

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);

  bool isZero() const { return kind_ == Kind::Zero; }

  // The nearest Single, ties to even (infinite when the value is beyond
  // the Single range after rounding).
  float toSingle() const;

  // The format's memory image: the sign and biased exponent in 16 bits, the
  // significand with its explicit leading bit in 64. Unnormal encodings
  // (a non-zero exponent without the leading bit) read as not-a-number.
  static SoftExtended fromBits(std::uint16_t signAndExponent, std::uint64_t significand);
  std::uint16_t signAndExponentBits() const;
  std::uint64_t significandBits() const;

 private:
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NotANumber };

  // A finite value is kept normalised whatever its size: significand_ has
  // its top bit set and the value is significand_ x 2^(exponent_ - 63).
  // Values below the smallest normal exponent are already rounded to the
  // format's denormal grid, so they still encode exactly.
  constexpr SoftExtended(Kind kind, bool negative, std::int32_t exponent, std::uint64_t significand)
      : kind_(kind), negative_(negative), exponent_(exponent), significand_(significand) {}

  static SoftExtended sum(SoftExtended a, SoftExtended b, bool negateB);
  static SoftExtended round(bool negative, std::int32_t exponent, unsigned __int128 magnitude, bool sticky);
  static SoftExtended notANumber() { return {Kind::NotANumber, true, 0, 0}; }
  static SoftExtended infinity(bool negative) { return {Kind::Infinite, negative, 0, 0}; }
  static SoftExtended zero(bool negative) { return {Kind::Zero, negative, 0, 0}; }

  Kind kind_ = Kind::Zero;
  bool negative_ = false;
  std::int32_t exponent_ = 0;
  std::uint64_t significand_ = 0;
};

}  // namespace sarvelina
