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
#include <type_traits>

#include "circuit/soft_extended.h"
#include "errors/runtime_error.h"

namespace sarvelina {

// The intermediate results' type: the hardware's long double where it has a
// 64-bit significand, the software one where it does not (a wider long
// double would round differently, silently).
inline constexpr bool kHardwareExtended = std::numeric_limits<long double>::digits == 64;
using ExtendedValue = std::conditional_t<kHardwareExtended, long double, SoftExtended>;

inline bool isZero(long double value) { return value == 0.0L; }
inline bool isZero(const SoftExtended& value) { return value.isZero(); }
inline float nearestSingle(long double value) { return static_cast<float>(value); }
inline float nearestSingle(const SoftExtended& value) { return value.toSingle(); }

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
  Extended(float value) : value_(value) {}  // NOLINT(google-explicit-constructor)

  ExtendedValue value() const { return value_; }
  Fault fault() const { return fault_; }

  friend Extended operator+(Extended a, Extended b) { return {a.value_ + b.value_, firstFault(a, b)}; }
  friend Extended operator-(Extended a, Extended b) { return {a.value_ - b.value_, firstFault(a, b)}; }
  friend Extended operator*(Extended a, Extended b) { return {a.value_ * b.value_, firstFault(a, b)}; }
  friend Extended operator/(Extended a, Extended b) {
    Fault fault = firstFault(a, b);
    if (isZero(b.value_)) {
      if (fault == Fault::None) fault = isZero(a.value_) ? Fault::Overflow : Fault::DivisionByZero;
      return {ExtendedValue(0.0f), fault};  // the value no longer matters: the store will refuse it
    }
    return {a.value_ / b.value_, fault};
  }

 private:
  Extended(ExtendedValue value, Fault fault) : value_(value), fault_(fault) {}
  static Fault firstFault(Extended a, Extended b) { return a.fault_ != Fault::None ? a.fault_ : b.fault_; }

  ExtendedValue value_;
  Fault fault_ = Fault::None;
};

// Rounds a formula's result once to the nearest Single, ties to even; a
// result that becomes infinite (it was at least halfway between the largest
// Single and 2^128) or is not a number is an overflow.
inline float roundToSingle(ExtendedValue value, std::uint16_t site) {
  const float rounded = nearestSingle(value);
  if (!std::isfinite(rounded)) throw RuntimeError(kOverflow, site);
  return rounded;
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
