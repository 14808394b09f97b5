/*
 * Pins the solver, the sweep and the reading of settings to exact results. Circuits start from the
 * defaults and are changed through applySetting, the same call that serves --set, so the reading
 * of numbers is exercised along with the arithmetic. Floats are compared without a tolerance,
 * because the order of the operations and the single rounding to float are part of what is tested.
 * Failures are checked by the step and message of the exception, or by a piece of its text.
 */
#include "solve/solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solve/circuit_inputs.h"
#include "solve/sweep.h"

namespace sarvelina::solve {
namespace {

// Settings go over the defaults in list order; an empty list gives the default circuit itself.
CircuitValues circuit(std::vector<std::string> settings) {
  CircuitValues values = defaultCircuit();
  for (const std::string& setting : settings) applySetting(values, setting);
  return values;
}

TEST(Solve, TheDefaultsAsTheScreensShowThem) {
  const Solution s = solveCircuit(defaultCircuit());
  EXPECT_EQ(s.point.VTH, 1.0909091f);
  EXPECT_EQ(s.point.ICQ, 0.0012112678f);
  EXPECT_EQ(s.point.ICSAT, 0.0022641509f);
  // The quotient is formed in long double and rounded once to float. The 200 is the default HFE,
  // so a new default changes this line too.
  EXPECT_EQ(s.IB, static_cast<float>(static_cast<long double>(s.point.ICQ) / 200));
  const std::vector<DerivationStep> steps = derivation(s);
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].substituted, "(5000 ÷ (50000 + 5000)) × 12");
  // Worked out, .390909 ÷ (22.727 + 300) gives the ICQ of about 0.00121127 expected above.
  EXPECT_EQ(steps[2].substituted, "(1.090909 − .7) ÷ ((4545.455 ÷ 200) + 300)");
  EXPECT_EQ(steps[8].name, "IB");
}

TEST(Solve, RegionAndSwingOnEachSide) {
  struct Case {
    std::vector<std::string> settings;
    Region region;
    std::optional<SwingLimit> limit;
  };
  const std::vector<Case> cases = {
      {{}, Region::Active, SwingLimit::ICQrd},             // VCEQ - 0.2 = 5.38 V, ICQ x rd = 3.03 V
      {{"R2=5750"}, Region::Active, SwingLimit::VCEQ},     // VCEQ - 0.2 = 3.05 V, ICQ x rd = 4.13 V
      {{"RL=50"}, Region::Active, SwingLimit::ICQrd},      // a small load: ICQ x rd is tiny
      {{"R2=10500"}, Region::Saturation, std::nullopt},    // VCEQ below zero
      {{"R2=1000"}, Region::CutOff, std::nullopt},         // VTH under 0.7 V: ICQ below zero
      {{"R1=0", "VCC=.7"}, Region::CutOff, std::nullopt},  // VTH exactly 0.7 V: ICQ is 0
  };
  for (const Case& c : cases) {
    const Solution s = solveCircuit(circuit(c.settings));
    const std::string what = c.settings.empty() ? "defaults" : c.settings[0];
    EXPECT_EQ(s.region, c.region) << what;
    // An ASSERT, because a mismatch must end the test here: below this line both optionals are
    // dereferenced.
    ASSERT_EQ(s.swing.has_value(), c.limit.has_value()) << what;
    if (!s.swing) continue;
    EXPECT_EQ(s.swing->limit, *c.limit) << what;
    EXPECT_EQ(s.swing->value, std::min(s.swing->headroom, s.swing->tail)) << what;
    // The constant is the float 0.2f widened, not the decimal 0.2; another literal type could move
    // the last bit.
    EXPECT_EQ(s.swing->headroom, static_cast<float>(static_cast<long double>(s.point.VCEQ) - 0.2f)) << what;
    EXPECT_EQ(s.swing->tail, static_cast<float>(static_cast<long double>(s.point.ICQ) * s.point.rd)) << what;
  }
  // Pins the boundary: with R1 at 0, VTH is the whole .7 V, less a VBE of .7 leaves 0, and a zero
  // ICQ already counts as cut-off.
  EXPECT_EQ(solveCircuit(circuit({"R1=0", "VCC=.7"})).point.ICQ, 0.0f);
}

TEST(Solve, AFailureNamesItsStepAndTheScreensMessage) {
  struct Case {
    std::vector<std::string> settings;
    const char* step;
    const char* message;
  };
  // 0 ÷ 0 is reported as Overflow, as in VTH with both resistors 0, and a nonzero number ÷ 0 as
  // Division by zero, as in RTH ÷ HFE. RL=0 alone gets past rd and stops at ic, so the order of
  // the steps is checked as well.
  const std::vector<Case> cases = {
      {{"R1=0", "R2=0"}, "VTH", "Overflow"},       {{"HFE=0"}, "ICQ", "Division by zero"},
      {{"RC=0", "RL=0"}, "rd", "Overflow"},        {{"RL=0"}, "ic", "Division by zero"},
      {{"RE=-5000"}, "ICSAT", "Division by zero"},  // the solution screen shows this one; the graph stops
  };
  for (const Case& c : cases) {
    try {
      solveCircuit(circuit(c.settings));
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.step << " did not fail";
    } catch (const StepFailure& failure) {
      EXPECT_EQ(failure.step(), c.step);
      EXPECT_EQ(failure.message(), c.message) << c.step;
    }
  }
}

TEST(Sweep, ValuesFromFromToToBothIncluded) {
  const SweepSpec linear = parseSweep("R2=1000:2000:5");
  EXPECT_EQ(linear.input->name, "R2");
  const std::vector<float> expected = {1000, 1250, 1500, 1750, 2000};
  for (std::uint64_t i = 0; i < 5; ++i) EXPECT_EQ(sweepValue(linear, i), expected[i]);

  const SweepSpec geometric = parseSweep("RL=10:100000:5:log");
  EXPECT_TRUE(geometric.geometric);
  EXPECT_EQ(sweepValue(geometric, 0), 10.0f);
  // TO ÷ FROM is 10000 and its power 1/4 is 10, hence 10 × 10 = 100.
  EXPECT_EQ(sweepValue(geometric, 1), 100.0f);
  EXPECT_EQ(sweepValue(geometric, 2), 1000.0f);
  EXPECT_EQ(sweepValue(geometric, 4), 100000.0f);

  // A third of the way, in double, rounded once to a Single.
  const SweepSpec thirds = parseSweep("VCC=0:1:4");
  EXPECT_EQ(sweepValue(thirds, 1), static_cast<float>(1.0 / 3.0));
  // With a COUNT of 1, index 0 must return FROM before anything is divided by COUNT − 1.
  EXPECT_EQ(sweepValue(parseSweep("HFE=7:7:1"), 0), 7.0f);
  // The limit itself is accepted; one more is refused in the next test.
  EXPECT_EQ(parseSweep("R1=1:2:10000000").steps, 10'000'000u);
  EXPECT_EQ(sweepValue(parseSweep("HFE=9:7:3"), 1), 8.0f);  // downwards too
}

TEST(Sweep, BadSpecificationsSayWhy) {
  // clang-format off
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"R2", "NAME=FROM:TO:COUNT"},          {"VBE=1:2:3", "no value is named"},
      {"R2=1:2", "NAME=FROM:TO:COUNT"},      {"R2=1:2:3:4:5", "NAME=FROM:TO:COUNT"},
      {"R2=1:2:x", "COUNT"},                 {"R2=1:2:0", "COUNT"},
      {"R2=1:2:-3", "COUNT"},                {"R2=a:2:3", "Redo from start"},
      {"R2=1:2:1", "FROM = TO"},             {"R2=1:2:10000001", "at most 10000000"},
      {"R2=1:1E40:3", "Overflow"},           {"R2=1:2:3:lin", "only be \"log\""},
      {"R2=0:2:3:log", "same sign"},         {"R2=-1:2:3:log", "same sign"},
  };
  // clang-format on
  for (const auto& [text, part] : cases) {
    try {
      parseSweep(text);
      ADD_FAILURE() << text << " was taken";
    } catch (const InputError& error) {
      // Only a part of the message is matched, so the wording around it may change.
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << text << ": " << error.what();
    }
  }
}

TEST(Inputs, SettingsReadNumbersAsThePromptsDo) {
  CircuitValues values = defaultCircuit();
  applySetting(values, "R1= 4 7 000 ");
  applySetting(values, "VS=&H10");
  EXPECT_EQ(values.R1, 47000.0f);
  EXPECT_EQ(values.VS, 16.0f);
  // A prompt reads an empty line as 0; a command line refuses it.
  for (const char* bad : {"R1", "r1=5", "R1=5,6", "R1=1E39", "R1=1.5%", "VBE=0.6", "C1=", "C1=  "}) {
    // Names are matched by case, so r1 is refused, and VBE cannot be set at all.
    EXPECT_THROW(applySetting(values, bad), InputError) << bad;
  }
  // The refused settings of R1 must leave the earlier value in place.
  EXPECT_EQ(values.R1, 47000.0f);
}

}  // namespace
}  // namespace sarvelina::solve
