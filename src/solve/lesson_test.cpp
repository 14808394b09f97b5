/*
 * Checks the figures that solveStage derives for a circuit against the same formulas worked again
 * here. Most cases go through stageOf, which lays a few settings over the default circuit; only
 * the rule for joining poles is called directly. Figures that exist are compared by expectClose or
 * exactly, and those that do not are checked through their defined flag and often the reason in
 * undefinedBecause. The tests share no state.
 */
#include "solve/lesson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solve/circuit_inputs.h"

namespace sarvelina::solve {
namespace {

Stage stageOf(std::vector<std::string> settings, LessonOptions options = {}) {
  CircuitValues values = defaultCircuit();
  for (const std::string& setting : settings) applySetting(values, setting);
  return solveStage(values, options);
}

// Within a few units of the ninth digit: the lesson is double arithmetic
// on Singles, and these expectations are worked by hand from the same Singles.
void expectClose(double actual, double expected, const char* what) {
  // The tolerance scales with the expected value, and fabs keeps it positive for the inverting
  // gains. An expected 0 would leave no tolerance at all.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-8) << what;
}

TEST(Lesson, TheDefaultsWorkedByHand) {
  const Lesson l = stageOf({}).lesson;
  ASSERT_TRUE(l.physical());
  // The f suffixes matter: rounding to Single can move a value by about 6 parts in 10^8, more than
  // the 1 part that expectClose allows.
  const double ICQ = 0.0012112678f, RTH = 4545.4546f;
  // The base current is divided as a Single and then widened. It takes 6.06 µA × 4545 ohms =
  // 0.0275 V off the divider's 1.0909 V, so VB is about 1.0634 V.
  expectClose(l.bias.VB.value, 1.0909091f - (static_cast<double>(0.0012112678f / 200.0f)) * RTH, "VB");
  expectClose(l.bias.VE.value, ICQ * 300, "VE");
  expectClose(l.bias.VC.value, 12 - ICQ * 5000, "VC");
  const double re = 0.026 / ICQ;
  expectClose(l.re.value, re, "re");
  expectClose(l.rpi.value, 200 * re, "rpi");
  // 2500 is RC ‖ RL, 5000 with 5000. Over re = 21.465 alone it gives −116.5; unbypassed, RE adds
  // its 300 and leaves −7.78.
  expectClose(l.bypassed.Av.value, -2500 / re, "Av bypassed");
  expectClose(l.unbypassed.Av.value, -2500 / (re + 300), "Av unbypassed");
  expectClose(l.bypassed.Zin.value, 1 / (1 / RTH + 1 / (200 * re)), "Zin bypassed");
  expectClose(l.unbypassed.Zin.value, 1 / (1 / RTH + 1 / (200 * (re + 300))), "Zin unbypassed");
  expectClose(l.bypassed.vo.value, -2500 / re * static_cast<double>(0.025f), "vo: Rs = 0, so vb = VS");
  const double fL1 = 1 / (2 * M_PI * l.bypassed.Zin.value * 47e-6), fL2 = 1 / (2 * M_PI * 10000 * 47e-6);
  expectClose(l.lowBypassed.fL1.value, fL1, "fL1");
  expectClose(l.lowBypassed.fL2.value, fL2, "fL2");
  // Two real poles: |H|² = ½ where f⁴ = 2 (f² + fL1²)(f² + fL2²) ÷ 2 ...
  const double f = l.lowBypassed.fL.value;
  expectClose(f * f * f * f / ((f * f + fL1 * fL1) * (f * f + fL2 * fL2)), 0.5, "fL is where the two poles give −3 dB");
  EXPECT_FALSE(l.lowBypassed.fCE.defined);
  EXPECT_TRUE(l.lowBypassed.fCE.undefinedBecause.empty()) << "an ideal emitter capacitor has no pole";
}

TEST(Lesson, ClippingOnEachSideOfItsLimit) {
  struct Case {
    std::vector<std::string> settings;
    ClipSide first;
  };
  const std::vector<Case> cases = {
      {{}, ClipSide::CutOff},               // ICQ × rd = 3.03 V < VCEQ − 0.2 V = 5.38 V
      {{"R2=5750"}, ClipSide::Saturation},  // VCEQ − 0.2 V = 3.05 V < ICQ × rd = 4.13 V
  };
  for (const Case& c : cases) {
    const Lesson base = stageOf(c.settings).lesson;
    ASSERT_TRUE(base.clipping.maxVS.defined);
    EXPECT_EQ(base.clipping.first, c.first);
    const double limit = base.clipping.maxVS.value;
    // With the defaults this tries 25.974 and 26.026 around a limit of 26.000. VS is set in
    // millivolts, as maxVS is, and the six decimals of std::to_string are far finer than the step.
    for (const double factor : {0.999, 1.001}) {
      std::vector<std::string> settings = c.settings;
      settings.push_back("VS=" + std::to_string(limit * factor));
      const Lesson l = stageOf(settings).lesson;
      EXPECT_EQ(l.clipping.clips, factor > 1) << "VS " << factor << " of the limit " << limit;
      EXPECT_EQ(l.clipping.first, c.first);
    }
  }
  // The limit with the defaults: 3.028169 V over a gain of 116.47.
  EXPECT_NEAR(stageOf({}).lesson.clipping.maxVS.value, 3.0281694 / (2500 / (0.026 / 0.0012112678)) * 1000, 1e-6);
}

TEST(Lesson, BetaSpreadAgainstAHandComputation) {
  const Lesson l = stageOf({}).lesson;
  ASSERT_TRUE(l.beta);
  const BetaSpread& b = *l.beta;
  // VTH − VBE = 1.0909091 − 0.7 (as Singles), RTH = 4545.4546, RE = 300.
  const double drive = static_cast<double>(1.0909091f) - static_cast<double>(0.7f), RTH = 4545.4546f;
  // ICQ comes to 1.132, 1.211 and 1.255 mA. RE outweighs RTH ÷ β, so a fourfold β moves the
  // current by only about a tenth.
  const double at100 = drive / (RTH / 100 + 300), at200 = drive / (RTH / 200 + 300), at400 = drive / (RTH / 400 + 300);
  EXPECT_EQ(b.min.beta, 100);
  EXPECT_EQ(b.max.beta, 400);
  expectClose(b.min.ICQ.value, at100, "ICQ at 100");
  expectClose(b.nominal.ICQ.value, at200, "ICQ at 200");
  expectClose(b.max.ICQ.value, at400, "ICQ at 400");
  expectClose(b.max.VCEQ.value, 12 - 5300 * at400, "VCEQ at 400");
  expectClose(b.ICQChangePercent.value, (at400 - at100) / at200 * 100, "change");  // about 10.2 %
  EXPECT_EQ(b.stiffLimit, 3000);
  EXPECT_FALSE(b.stiff);  // RTH = 4545 > 0.1 × 100 × 300

  LessonOptions options;
  options.betaMin = 160;
  options.betaMax = 250;
  // Both divider resistors are a fifth of the defaults, so VTH stays at 1.0909 V while RTH falls
  // from 4545 to 909. Stiffness is judged at the smallest β, here 160.
  const BetaSpread narrow = *stageOf({"R1=10000", "R2=1000"}, options).lesson.beta;
  EXPECT_EQ(narrow.min.beta, 160);
  EXPECT_TRUE(narrow.stiff);  // RTH = 909 ≤ 0.1 × 160 × 300 = 4800
}

TEST(Lesson, HonestOutsideTheActiveRegion) {
  // VTH = 12 × 10500 ÷ 60500 = 2.08 V would ask for about 4 mA, which would drop 21 V across 5300
  // ohms. The collector loop therefore sets the current, 2.23 mA.
  const Lesson saturated = stageOf({"R2=10500"}).lesson;
  EXPECT_EQ(saturated.bias.region, Region::Saturation);
  EXPECT_FALSE(saturated.bias.pageFiguresHold);
  expectClose(saturated.bias.VCE.value, static_cast<double>(0.2f), "VCE in saturation");
  expectClose(saturated.bias.IC.value, (12 - static_cast<double>(0.2f)) / 5300, "IC from the collector loop");
  EXPECT_LT(saturated.bias.forcedBeta.value, 200);  // what saturation means
  EXPECT_FALSE(saturated.bypassed.Av.defined);
  EXPECT_FALSE(saturated.clipping.maxVS.defined);
  EXPECT_FALSE(saturated.lowBypassed.fL.defined);

  // VTH = 12 × 1000 ÷ 51000 = 0.235 V stays below VBE, so no current flows and the whole supply
  // stands across the transistor.
  const Lesson cut = stageOf({"R2=1000"}).lesson;
  EXPECT_EQ(cut.bias.region, Region::CutOff);
  EXPECT_EQ(cut.bias.IC.value, 0);
  EXPECT_EQ(cut.bias.VCE.value, 12);
  EXPECT_FALSE(cut.re.defined);
}

TEST(Lesson, ANonPhysicalCircuitIsNamedAndNothingIsDerived) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"RC=-2000"}, {"RC < 0"}}, {{"RE=-100", "R1=-1"}, {"R1 < 0", "RE < 0"}},
      {{"HFE=-5"}, {"HFE ≤ 0"}},  {{"VCC=-12"}, {"VCC ≤ 0"}},
      {{"C2=-1"}, {"C2 < 0"}},
  };
  for (const auto& [settings, named] : cases) {
    const Stage stage = stageOf(settings);
    // The comparison keeps order: R1 must be named before RE although the second case sets RE
    // first.
    EXPECT_EQ(stage.lesson.nonPhysical, named) << settings[0];
    EXPECT_FALSE(stage.lesson.bias.IC.defined) << settings[0];
    EXPECT_FALSE(stage.lesson.beta) << settings[0];
    EXPECT_FALSE(stage.lesson.bypassed.Av.defined) << settings[0];
  }
  // With no load, RL takes no part, and a negative one is not a fault.
  LessonOptions noLoad;
  noLoad.noLoad = true;
  const Stage unloaded = stageOf({"RL=-3"}, noLoad);
  EXPECT_TRUE(unloaded.lesson.physical());
  EXPECT_EQ(unloaded.page.point.rd, 5000);
  EXPECT_FALSE(unloaded.lesson.lowBypassed.fL2.defined);
  expectClose(unloaded.lesson.lowBypassed.fL.value, unloaded.lesson.lowBypassed.fL1.value, "one pole");
}

TEST(Lesson, AZeroLeavesOneFigureUndefined) {
  const Lesson l = stageOf({"C1=0"}).lesson;
  EXPECT_FALSE(l.lowBypassed.fL1.defined);
  EXPECT_EQ(l.lowBypassed.fL1.undefinedBecause, "C1 = 0");
  EXPECT_TRUE(l.lowBypassed.fL2.defined);
  // The joint cutoff needs both poles, so one undefined pole takes it away, while the midband gain
  // does not depend on C1.
  EXPECT_FALSE(l.lowBypassed.fL.defined);
  EXPECT_TRUE(l.bypassed.Av.defined);

  // R1 = 0 shorts the base to the supply, an a.c. ground: with no source
  // resistance nothing reaches the base at all.
  const Lesson shorted = stageOf({"R1=0", "VCC=.75", "RE=1", "RC=1"}).lesson;
  // The other settings keep the transistor active with RTH = 0: ICQ = (0.75 − 0.7) ÷ 1 = 50 mA and
  // VCE = 0.75 − 0.05 × 2 = 0.65 V.
  ASSERT_EQ(shorted.bias.region, Region::Active);
  EXPECT_EQ(shorted.bypassed.Zin.value, 0);
  EXPECT_EQ(shorted.bypassed.vb.undefinedBecause, "Rs + Zin = 0");
  EXPECT_FALSE(shorted.clipping.maxVS.defined);
  EXPECT_TRUE(shorted.lowBypassed.fL2.defined);
  EXPECT_EQ(shorted.lowBypassed.fL.undefinedBecause, "Rs + Zin = 0");

  LessonOptions options;
  options.ceMicrofarads = 0;
  EXPECT_EQ(stageOf({}, options).lesson.lowBypassed.fCE.undefinedBecause, "CE = 0");
  options.ceMicrofarads = 100;
  options.rs = 600;
  const Lesson withCE = stageOf({}, options).lesson;
  const double source = 1 / (1 / 600.0 + 1 / static_cast<double>(4545.4546f));  // Rs ‖ R1 ‖ R2
  // The emitter capacitor sees RE in parallel with re plus the base side divided by β: 300 ‖
  // (21.47 + 530 ÷ 200) = 22.3 ohms, hence about 71 Hz.
  const double re = 0.026 / static_cast<double>(0.0012112678f), seen = 1 / (1 / 300.0 + 1 / (re + source / 200));
  expectClose(withCE.lowBypassed.fCE.value, 1 / (2 * M_PI * seen * 100e-6), "fCE");
  EXPECT_GT(withCE.lowBypassed.fL.value, withCE.lowBypassed.fCE.value);
}

// The joint cutoff f makes the product of f² ÷ (f² + pole²) over the poles equal ½. Two poles of
// 10 give about 15.54. The three poles stand out of order, so sorted input is not required.
TEST(Lesson, PolesTogether) {
  EXPECT_EQ(combinedLowerCutoff({7}), 7);
  // Two equal poles: f² = f0² (1 + √2).
  expectClose(combinedLowerCutoff({10, 10}), 10 * std::sqrt(1 + std::sqrt(2.0)), "two equal poles");
  const std::vector<double> three = {3, 40, 12};
  const double f = combinedLowerCutoff(three);
  double product = 1;
  for (const double pole : three) product *= f * f / (f * f + pole * pole);
  EXPECT_NEAR(product, 0.5, 1e-12);
}

}  // namespace
}  // namespace sarvelina::solve
