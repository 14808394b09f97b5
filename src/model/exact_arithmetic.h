// The arithmetic of the circuit formulas. A formula works on Single operands
// but keeps every intermediate result in extended precision (a 64-bit
// significand) and rounds once, to the nearest Single, when its result is
// stored. Failures are found by looking at the operands, never by a hardware
// trap: a non-zero value divided by zero is "Division by zero", zero divided
// by zero and a result beyond the Single range are "Overflow". A result too
// small for a Single simply becomes a denormal or zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/program_end.h"

namespace sarvelina {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the formulas need a 64-bit significand for their intermediate results");

inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kOverflow = "Overflow";

// One intermediate result of a formula. It remembers the first failure met
// while it was being computed, in the order the formula is evaluated (left
// operand, right operand, then the operation itself), so that the store can
// report the failure the formula met first.
class Extended {
 public:
  enum class Fault : std::uint8_t { None, DivisionByZero, Overflow };

  // Single operands (component values, stored results, constants) enter a
  // formula exactly.
  constexpr Extended(float value) : value_(value) {}  // NOLINT(google-explicit-constructor)

  constexpr long double value() const { return value_; }
  constexpr Fault fault() const { return fault_; }

  friend constexpr Extended operator+(Extended a, Extended b) {
    return {a.value_ + b.value_, firstFault(a, b)};
  }
  friend constexpr Extended operator-(Extended a, Extended b) {
    return {a.value_ - b.value_, firstFault(a, b)};
  }
  friend constexpr Extended operator*(Extended a, Extended b) {
    return {a.value_ * b.value_, firstFault(a, b)};
  }
  friend constexpr Extended operator/(Extended a, Extended b) {
    Fault fault = firstFault(a, b);
    if (b.value_ == 0.0L) {
      if (fault == Fault::None) fault = a.value_ == 0.0L ? Fault::Overflow : Fault::DivisionByZero;
      return {0.0L, fault};  // the value no longer matters: the store will refuse it
    }
    return {a.value_ / b.value_, fault};
  }

 private:
  constexpr Extended(long double value, Fault fault) : value_(value), fault_(fault) {}
  static constexpr Fault firstFault(Extended a, Extended b) {
    return a.fault_ != Fault::None ? a.fault_ : b.fault_;
  }

  long double value_;
  Fault fault_ = Fault::None;
};

// The smallest magnitude that rounds to infinity as a Single: halfway between
// the largest Single and 2^128. Results below it, even those above the
// largest Single, round to a finite Single.
inline constexpr long double kSingleOverflowThreshold = 0x1.ffffffp127L;

// Rounds a formula's result once to the nearest Single, ties to even; a
// result that would become infinite (or is not a number) is an overflow.
inline float roundToSingle(long double value, std::uint16_t site) {
  if (!(std::fabs(value) < kSingleOverflowThreshold)) throw RuntimeError(kOverflow, site);
  return static_cast<float>(value);
}

// Stores a formula's result: the failure it met, if any, is thrown as a
// RuntimeError naming the step; otherwise its one rounding to Single.
inline float storeSingle(Extended result, std::uint16_t site) {
  switch (result.fault()) {
    case Extended::Fault::DivisionByZero:
      throw RuntimeError(kDivisionByZero, site);
    case Extended::Fault::Overflow:
      throw RuntimeError(kOverflow, site);
    case Extended::Fault::None:
      break;
  }
  return roundToSingle(result.value(), site);
}

}  // namespace sarvelina
