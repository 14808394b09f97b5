/*
 * Solves one circuit, sorts it into a region, and explains the result as a list of formulas with
 * their numbers filled in. solveCircuit fills a Solution and must run first; derivation then only
 * reads it, taking each symbol's value by name. An arithmetic error carries the site where it
 * arose, which becomes the name of the failed step.
 */
#include "solve/solution.h"

#include <array>
#include <cstdint>

#include "circuit/exact_arithmetic.h"
#include "errors/runtime_error.h"
#include "numbers/format_number.h"
#include "solve/circuit_inputs.h"

namespace sarvelina::solve {

namespace {

// Ties the site number an error carries to the name of the quantity being computed there.
struct StepName {
  std::uint16_t site;
  std::string_view name;
};
constexpr std::array<StepName, 8> kOperatingPointSteps = {{
    {analysis_site::kVTH, "VTH"},
    {analysis_site::kRTH, "RTH"},
    {analysis_site::kICQ, "ICQ"},
    {analysis_site::kRd, "rd"},
    {analysis_site::kVCEQ, "VCEQ"},
    {analysis_site::kVce, "vce"},
    {analysis_site::kIc, "ic"},
    {analysis_site::kICSAT, "ICSAT"},
}};

// The steps of this program alone, for the address of a failure.
constexpr std::uint16_t kSiteIB = 0x0310;
// Has no name of its own in stepOfSite, whose last return covers it; a further site would also be
// reported as "swing" until it gets a case there.
constexpr std::uint16_t kSiteSwing = 0x0311;

std::string stepOfSite(std::uint16_t site) {
  for (const StepName& step : kOperatingPointSteps) {
    if (step.site == site) return std::string(step.name);
  }
  if (site == kSiteIB) return "IB";
  return "swing";
}

struct Formula {
  std::string_view name;
  std::string_view expression;
  std::string_view unit;
};
// The order is the order in which the steps are shown, and each formula uses only inputs and
// results from rows above it. Symbols must be plain letters and digits, and symbolValue must know
// each of them.
constexpr std::array<Formula, 9> kFormulas = {{
    {"VTH", "(R2 ÷ (R1 + R2)) × VCC", "V"},
    {"RTH", "(R1 × R2) ÷ (R1 + R2)", "Ohms"},
    {"ICQ", "(VTH − VBE) ÷ ((RTH ÷ HFE) + RE)", "A"},
    {"rd", "(RC × RL) ÷ (RC + RL)", "Ohms"},
    {"VCEQ", "VCC − ((RC + RE) × ICQ)", "V"},
    {"vce", "(rd × ICQ) + VCEQ", "V"},
    {"ic", "(VCEQ ÷ rd) + ICQ", "A"},
    {"ICSAT", "VCC ÷ (RC + RE)", "A"},
    {"IB", "ICQ ÷ HFE", "A"},
}};

// The value a formula's symbol stands for.
float symbolValue(const Solution& s, std::string_view name) {
  // An input is read through its member pointer before the results are searched, so an input's
  // name would win over a result's.
  if (const CircuitInput* input = findInput(name)) return s.values.*(input->field);
  const OperatingPoint& p = s.point;
  // clang-format off
  const std::array<std::pair<std::string_view, float>, 10> results = {{
      {"VBE", s.values.VBE}, {"VTH", p.VTH}, {"RTH", p.RTH}, {"ICQ", p.ICQ}, {"rd", p.rd},
      {"VCEQ", p.VCEQ}, {"vce", p.vce}, {"ic", p.ic}, {"ICSAT", p.ICSAT}, {"IB", s.IB},
  }};
  // clang-format on
  for (const auto& [symbol, value] : results) {
    if (symbol == name) return value;
  }
  return 0;  // every symbol of the table above has a value
}

// Only ASCII counts. The bytes of "÷", "×" and "−" in UTF-8 all lie outside these ranges, so
// substitute copies them through one by one unchanged.
bool symbolCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The formula with each symbol replaced by its number; a negative number
// goes in parentheses so that "VCC − (-3)" does not read as one sign.
std::string substitute(std::string_view expression, const Solution& solution) {
  // Symbols are taken whole, up to the next other character, so "VCEQ" is never read as a shorter
  // name. "VCC ÷ (RC + RE)" with 20, 5000 and 300 becomes "20 ÷ (5000 + 300)".
  std::string out;
  std::size_t i = 0;
  while (i < expression.size()) {
    if (!symbolCharacter(expression[i])) {
      out += expression[i++];
      continue;
    }
    std::size_t end = i;
    while (end < expression.size() && symbolCharacter(expression[end])) ++end;
    const float value = symbolValue(solution, expression.substr(i, end - i));
    const std::string text = shortText(value);
    out += text.front() == '-' ? "(" + text + ")" : text;
    i = end;
  }
  return out;
}

}  // namespace

Solution solveCircuit(const CircuitValues& values, bool noLoad) {
  Solution s;
  s.values = values;
  s.noLoad = noLoad;
  try {
    // The operating point comes first, since the static line is computed on the same point.
    s.point = computeOperatingPoint(s.values, noLoad);
    computeStaticLine(s.values, s.point);
    const Extended ICQ = s.point.ICQ, HFE = s.values.HFE;
    // This program's own steps keep the screens' arithmetic too.
    s.IB = storeSingle(ICQ / HFE, kSiteIB);
    // Cut-off is tested first: with no positive current, VCEQ = VCC − (RC + RE) × ICQ is not below
    // VCC and would pass for active. Exactly 0 counts as cut-off, and a VCEQ equal to the
    // threshold as saturation.
    if (s.point.ICQ <= 0) {
      s.region = Region::CutOff;
    } else if (s.point.VCEQ <= kSaturationVoltage) {
      s.region = Region::Saturation;
    } else {
      s.region = Region::Active;
      const Extended VCEQ = s.point.VCEQ, rd = s.point.rd, threshold = kSaturationVoltage;
      Swing swing{};
      // VCEQ is above the threshold in this branch, so this is the distance the voltage can fall
      // before saturation; the tail is the distance it can rise before the current reaches zero.
      swing.headroom = storeSingle(VCEQ - threshold, kSiteSwing);
      swing.tail = storeSingle(ICQ * rd, kSiteSwing);
      // The smaller distance limits the swing: a headroom of 3 V and a tail of 2 V give ICQrd and
      // 2 V. On a tie VCEQ is named.
      swing.limit = swing.headroom <= swing.tail ? SwingLimit::VCEQ : SwingLimit::ICQrd;
      swing.value = swing.limit == SwingLimit::VCEQ ? swing.headroom : swing.tail;
      s.swing = swing;
    }
  } catch (const RuntimeError& error) {
    // The half-filled solution is dropped; the caller gets the message and the step's name
    // instead.
    throw StepFailure(error.message(), stepOfSite(error.site()));
  }
  return s;
}

std::vector<DerivationStep> derivation(const Solution& solution) {
  std::vector<DerivationStep> steps;
  steps.reserve(kFormulas.size());
  for (const Formula& f : kFormulas) {
    // With no load there is nothing in parallel with RC.
    const std::string_view expression = solution.noLoad && f.name == "rd" ? std::string_view("RC") : f.expression;
    // The result is the stored value, not one worked out again from the rounded numbers shown.
    steps.push_back({f.name, expression, substitute(expression, solution), symbolValue(solution, f.name), f.unit});
  }
  return steps;
}

std::string pageText(float value) { return formatNumber(value); }

// Drops the single blank that can stand before the number, so the text fits inside a formula or
// after an equals sign.
std::string shortText(float value) {
  std::string text = formatNumber(value);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string_view regionName(Region region) {
  switch (region) {
    case Region::Active:
      return "active";
    case Region::Saturation:
      return "saturation";
    case Region::CutOff:
      return "cut-off";
  }
  // Reached only by a value outside the enumerators.
  return "active";
}

std::string_view limitName(SwingLimit limit) { return limit == SwingLimit::VCEQ ? "VCEQ" : "ICQ*rd"; }

}  // namespace sarvelina::solve
