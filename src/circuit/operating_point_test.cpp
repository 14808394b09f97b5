/*
 * Pins the bias-point and load-line formulas to exact stored Singles, and each bad circuit to the
 * step where it must stop. The circuit tests start from defaults(), change a few values and run
 * computeOperatingPoint, adding computeStaticLine where ICSAT matters. Comparisons are exact
 * because the grouping of the formulas and the rounding at each store both shape the result. The
 * last two tests leave circuits aside and check the rounding and fault order of the arithmetic
 * underneath.
 */
#include "circuit/operating_point.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "circuit/exact_arithmetic.h"
#include "errors/runtime_error.h"

namespace sarvelina {
namespace {

CircuitValues defaults() {
  CircuitValues values;
  GraphScales scales;
  applyDefaults(values, scales);
  return values;
}

// The order matters: computeOperatingPoint returns a fresh point whose ICSAT is still 0, and
// computeStaticLine then fills that field alone.
OperatingPoint fullPoint(CircuitValues& values) {
  OperatingPoint point = computeOperatingPoint(values);
  computeStaticLine(values, point);
  return point;
}

// Exact equality, since a tolerance of a few units in the last place would hide a changed grouping
// or an extra rounding.
void expectPoint(const OperatingPoint& actual, const OperatingPoint& expected) {
  EXPECT_EQ(actual.VTH, expected.VTH);
  EXPECT_EQ(actual.RTH, expected.RTH);
  EXPECT_EQ(actual.ICQ, expected.ICQ);
  EXPECT_EQ(actual.rd, expected.rd);
  EXPECT_EQ(actual.VCEQ, expected.VCEQ);
  EXPECT_EQ(actual.vce, expected.vce);
  EXPECT_EQ(actual.ic, expected.ic);
  EXPECT_EQ(actual.ICSAT, expected.ICSAT);
}

// Later values follow from earlier ones: vce = 2500 x 0.0012112678 + 5.5802808 = 8.60845, and ic =
// 5.5802808 / 2500 + 0.0012112678 = 0.00344338.
TEST(OperatingPoint, DefaultCircuitGivesTheStoredSingles) {
  CircuitValues values = defaults();
  expectPoint(fullPoint(values), {.VTH = 1.0909091f,
                                  .RTH = 4545.4546f,
                                  .ICQ = 0.0012112678f,
                                  .VCEQ = 5.5802808f,
                                  .rd = 2500.0f,
                                  .vce = 8.6084499f,
                                  .ic = 0.0034433801f,
                                  .ICSAT = 0.0022641509f});
}

// A saturated bias (negative VCEQ). Single intermediates would give other
// VTH, ICQ, VCEQ, vce and ic.
TEST(OperatingPoint, SaturatedCircuitKeepsExtendedIntermediates) {
  // VTH is 24 x 8200 / 55200, about 3.57, and ICQ about 0.0155. Across RC + RE = 6950 that drops
  // about 107.7 from a supply of 24, hence VCEQ near -83.7.
  CircuitValues values = defaults();
  values.R1 = 47000;
  values.R2 = 8200;
  values.RC = 6800;
  values.RE = 150;
  values.RL = 2200;
  values.VCC = 24;
  expectPoint(fullPoint(values), {.VTH = 0x1.c8590cp+1f,
                                  .RTH = 0x1.b45e26p+12f,
                                  .ICQ = 0x1.fbbf92p-7f,
                                  .VCEQ = -0x1.4ec496p+6f,
                                  .rd = 0x1.9f8e38p+10f,
                                  .vce = -0x1.cf7bc4p+5f,
                                  .ic = -0x1.1d8690p-5f,
                                  .ICSAT = 0x1.c49f6cp-9f});
}

TEST(OperatingPoint, AlwaysComputesWithVbeOfSevenTenthsAndLeavesItSet) {
  CircuitValues values = defaults();
  values.VBE = 0.6f;  // as a loaded file may have it
  const OperatingPoint point = computeOperatingPoint(values);
  EXPECT_EQ(values.VBE, 0.7f);
  // The same ICQ as for the default circuit; a VBE of 0.6 would make it about a quarter larger.
  EXPECT_EQ(point.ICQ, 0.0012112678f);
}

TEST(OperatingPoint, BiasBelowVbeGivesNegativeCurrentWithoutComplaint) {
  CircuitValues values = defaults();
  // VTH falls below VBE, so ICQ turns negative, and subtracting (RC + RE) x ICQ then adds to VCC.
  // Nothing is clamped.
  values.R2 = 2000;
  const OperatingPoint point = fullPoint(values);
  EXPECT_LT(point.VTH, 0.7f);
  EXPECT_LT(point.ICQ, 0.0f);
  EXPECT_GT(point.VCEQ, values.VCC);
}

TEST(OperatingPoint, ResultTooSmallForASingleIsNoFailure) {
  CircuitValues values = defaults();
  values.VCC = 0x1p-149f;  // the smallest denormal; VTH underflows to zero
  const OperatingPoint point = fullPoint(values);
  EXPECT_EQ(point.VTH, 0.0f);
  EXPECT_LT(point.ICQ, 0.0f);
}

struct FailureCase {
  std::string name;
  std::function<void(CircuitValues&)> change;
  bool staticLine;  // also run the step only the load-line graph needs
  std::string message;
  std::uint16_t site;
};

// A non-zero value over zero reports kDivisionByZero, zero over zero kOverflow, so several cases
// come in pairs that differ in whether the numerator vanishes too. The site also shows that the
// earlier steps passed: with RL = 0, rd is stored as 0 without complaint, and the stop comes at
// ic, which divides by it.
TEST(OperatingPoint, FailuresStopAtTheirStepWithTheirMessage) {
  const FailureCase cases[] = {
      {"divider sums to zero", [](CircuitValues& v) { v.R1 = -5000; }, false, kDivisionByZero, analysis_site::kVTH},
      {"both divider resistors zero", [](CircuitValues& v) { v.R1 = v.R2 = 0; }, false, kOverflow, analysis_site::kVTH},
      {"no current gain", [](CircuitValues& v) { v.HFE = 0; }, false, kDivisionByZero, analysis_site::kICQ},
      {"no current gain and no Thevenin resistance",
       [](CircuitValues& v) {
         v.HFE = 0;
         v.R1 = 0;
       },
       false, kOverflow, analysis_site::kICQ},
      {"emitter resistor cancels the base's",
       [](CircuitValues& v) {
         v.HFE = 1;
         // Cancels exactly only because ICQ reads RTH back as the stored Single; against the
         // unrounded quotient the sum would be tiny but not zero.
         v.RE = -4545.4546f;  // -RTH
       },
       false, kDivisionByZero, analysis_site::kICQ},
      {"cancelled emitter and VTH equal to VBE",
       [](CircuitValues& v) {
         v.R1 = v.R2;  // VTH = VCC / 2 = 0.7, RTH = 2500
         // 1.4f is exactly twice 0.7f, so VTH - VBE is exactly zero and ICQ becomes 0 / 0.
         v.VCC = 1.4f;
         v.HFE = 1;
         v.RE = -2500;
       },
       false, kOverflow, analysis_site::kICQ},
      {"collector and load cancel", [](CircuitValues& v) { v.RL = -v.RC; }, false, kDivisionByZero, analysis_site::kRd},
      {"collector and load both zero", [](CircuitValues& v) { v.RC = v.RL = 0; }, false, kOverflow, analysis_site::kRd},
      {"no load", [](CircuitValues& v) { v.RL = 0; }, false, kDivisionByZero, analysis_site::kIc},
      {"no collector resistor", [](CircuitValues& v) { v.RC = 0; }, false, kDivisionByZero, analysis_site::kIc},
      {"no collector resistor and VCEQ zero",
       [](CircuitValues& v) {
         v.RC = v.RE = 0;
         v.VCC = 0;
       },
       false, kOverflow, analysis_site::kIc},
      {"emitter cancels collector, static line", [](CircuitValues& v) { v.RE = -v.RC; }, true, kDivisionByZero,
       analysis_site::kICSAT},
      {"and no supply either",
       [](CircuitValues& v) {
         v.RE = -v.RC;
         v.VCC = 0;
       },
       true, kOverflow, analysis_site::kICSAT},
      {"VTH beyond the Single range",
       [](CircuitValues& v) {
         v.R1 = -2500;  // R2 / (R1 + R2) = 2
         v.VCC = 3e38f;
       },
       false, kOverflow, analysis_site::kVTH},
      // (R2 / (R1 + R2)) x VCC lies above the largest Single here, yet rounds
      // to it: VTH is stored, and the overflow comes later, at VCEQ.
      {"VTH just above the largest Single",
       [](CircuitValues& v) {
         // The ratio is about 1 + 1e-10, and an excess under about 3e-8 of the value still rounds
         // back to FLT_MAX. The ICQ that follows is about 1e36, which RC + RE multiplies past the
         // range.
         v.R1 = -1e-10f;
         v.R2 = 1;
         v.VCC = FLT_MAX;
       },
       false, kOverflow, analysis_site::kVCEQ},
      {"VTH a millionth above the largest Single",
       [](CircuitValues& v) {
         v.R1 = -1e-6f;
         v.R2 = 1;
         v.VCC = FLT_MAX;
       },
       false, kOverflow, analysis_site::kVTH},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh circuit for each case, since both change and computeOperatingPoint modify it.
    CircuitValues values = defaults();
    c.change(values);
    try {
      OperatingPoint point = computeOperatingPoint(values);
      if (c.staticLine) computeStaticLine(values, point);
      // Reached only when nothing threw; without it a case that no longer fails would pass
      // unnoticed.
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.site(), c.site) << std::hex << error.site();
    }
    EXPECT_EQ(values.VBE, 0.7f);  // set before anything can fail
  }
}

// RC + RE = 0 is only a factor in VCEQ, which becomes VCC; ICSAT is the one result that divides by
// it.
TEST(OperatingPoint, SolutionStepsSucceedWhereOnlyTheStaticLineFails) {
  CircuitValues values = defaults();
  values.RE = -values.RC;
  OperatingPoint point;
  ASSERT_NO_THROW(point = computeOperatingPoint(values));
  EXPECT_THROW(computeStaticLine(values, point), RuntimeError);
}

TEST(ExactArithmetic, StoreRoundsOnceAndRefusesOnlyWhatRoundsToInfinity) {
  struct Case {
    long double value;
    bool overflow;
    float stored;
  };
  // 2^128 - 2^103, midway between FLT_MAX (2^128 - 2^104) and 2^128. With a 64-bit significand
  // neighbouring values here are 2^64 apart, so the second case is the closest one below the tie.
  const long double halfwayAboveMax = 0x1.ffffffp127L;
  // The last case needs a single rounding: passing through a double first would lose the 2^-60,
  // leave an exact tie and give 1.0.
  const Case cases[] = {
      {0x1.fffffe8p127L, false, FLT_MAX},           // above the largest Single, rounds down to it
      {halfwayAboveMax - 0x1p64L, false, FLT_MAX},  // just below the halfway point
      {halfwayAboveMax, true, 0},                   // the tie goes to the even neighbour, 2^128
      {-halfwayAboveMax, true, 0},
      {0x1p-150L, false, 0.0f},         // halfway to the smallest denormal: ties to even zero
      {0x1.8p-150L, false, 0x1p-149f},  // more than halfway: the smallest denormal
      {1.0L + 0x1p-24L, false, 1.0f},   // a tie to even
      {1.0L + 0x1p-24L + 0x1p-60L, false, 1.0f + 0x1p-23f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    if (c.overflow) {
      try {
        roundToSingle(c.value, 0x0399);
        ADD_FAILURE() << "no overflow";
      } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message(), kOverflow);
        EXPECT_EQ(error.site(), 0x0399);
      }
    } else {
      EXPECT_EQ(roundToSingle(c.value, 0x0399), c.stored);
    }
  }
}

TEST(ExactArithmetic, FirstFailureOfAFormulaWins) {
  const Extended zero = 0.0f, two = 2.0f;
  // The left operand's failure is met before the right one's.
  EXPECT_EQ(((two / zero) + (zero / zero)).fault(), Extended::Fault::DivisionByZero);
  // Swapping the operands swaps the answer, so the order decides and not a ranking of the faults.
  EXPECT_EQ(((zero / zero) + (two / zero)).fault(), Extended::Fault::Overflow);
  // An inner division is met before the outer one.
  EXPECT_EQ((zero / (two / zero)).fault(), Extended::Fault::DivisionByZero);
  // Extended intermediates do not overflow where a Single would.
  const Extended big = 3e38f;
  // The square is about 9e76, and its 48 bits at most fit an extended significand, so dividing
  // again returns 3e38f exactly.
  EXPECT_EQ(storeSingle((big * big) / big, 1), 3e38f);
}

}  // namespace
}  // namespace sarvelina
