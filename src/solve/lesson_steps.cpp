/*
 * Presents the lesson's record in two forms: lessonFigures lists its figures flat, and lessonSteps
 * writes out how the figures of one group are reached, once in symbols and once in numbers. The
 * values shown come from computeLesson; the builders only spell out the arithmetic, each filling a
 * Steps object that lessonSteps hands on. The JSON report joins the two forms by group name and
 * key, so a key must be spelled alike in both. The builders other than the one for the bias expect
 * an active, physical circuit, which lessonSteps checks for them.
 */
#include "solve/lesson_steps.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace sarvelina::solve {

namespace {

// The names are the group strings lessonFigures uses, and the JSON report looks a figure's steps
// up by them. The "beta" figures have no entry here, so they carry no formula.
constexpr std::array<LessonGroupName, 6> kGroups = {{
    {LessonGroup::Bias, "bias"},
    {LessonGroup::SmallSignal, "small_signal"},
    {LessonGroup::Bypassed, "bypassed"},
    {LessonGroup::Unbypassed, "unbypassed"},
    {LessonGroup::LowBypassed, "low_frequency_bypassed"},
    {LessonGroup::LowUnbypassed, "low_frequency_unbypassed"},
}};

// One piece of a formula: a symbol and the number it stands for, or the
// text between symbols, the same in both forms.
struct Piece {
  // A view, not a copy: text built at run time must live until Steps::add has appended it.
  std::string_view symbol;
  double value = 0;
  bool isNumber = false;
};
Piece sym(std::string_view symbol, double value) { return {symbol, value, true}; }
Piece op(std::string_view text) { return {text, 0, false}; }

// A number inside a formula; a negative one in parentheses, so that
// "VCC − (-3)" does not read as one sign.
std::string numberIn(double value) {
  const std::string text = lessonText(value);
  return text.front() == '-' ? "(" + text + ")" : text;
}

// Collects the steps of one group in the order they are added, which is the order a reader gets
// them.
class Steps {
 public:
  // Builds both strings in one pass over the pieces: a symbol goes into the formula by name and
  // into the numbers by value, and an operator goes into both as it is. A symbol RC with −3 reads
  // "RC" in one and "(-3)" in the other. For an undefined value the numbers stay empty, so callers
  // may pass the zeros of undefined figures without their being printed.
  void add(std::string_view key, std::string name, std::initializer_list<Piece> pieces, Figure value,
           std::string_view unit) {
    LessonStep step{key, std::move(name), {}, {}, value, unit};
    for (const Piece& piece : pieces) {
      step.formula += piece.symbol;
      if (value) step.substituted += piece.isNumber ? numberIn(piece.value) : std::string(piece.symbol);
    }
    steps_.push_back(std::move(step));
  }
  // Moves the list out, so it is the last call on the object.
  std::vector<LessonStep> take() { return std::move(steps_); }

 private:
  std::vector<LessonStep> steps_;
};

// The label printed in formulas; the number beside it comes from kSaturationVoltage.
constexpr std::string_view kVCEsat = "VCE(sat)";

// Follows the cases of biasOf, with each region's steps ordered so that a result appears before
// the steps that use it.
std::vector<LessonStep> biasSteps(const Stage& stage) {
  const Lesson& l = stage.lesson;
  const Bias& b = l.bias;
  const CircuitValues& v = stage.page.values;
  const OperatingPoint& p = stage.page.point;
  const double VBE = v.VBE, VCEsat = kSaturationVoltage;
  Steps s;
  switch (b.region) {
    case Region::Active:
      // IE is taken as ICQ, so the step is a plain equality and VE below can be written with IE.
      s.add("IE", "IE", {sym("ICQ", p.ICQ)}, b.IE, "A");
      s.add("VB", "VB",
            {sym("VTH", p.VTH), op(" − ("), sym("IB", stage.page.IB), op(" × "), sym("RTH", p.RTH), op(")")}, b.VB,
            "V");
      s.add("VE", "VE", {sym("IE", b.IE.value), op(" × "), sym("RE", v.RE)}, b.VE, "V");
      s.add("VC", "VC", {sym("VCC", v.VCC), op(" − ("), sym("ICQ", p.ICQ), op(" × "), sym("RC", v.RC), op(")")}, b.VC,
            "V");
      // The value shown is b.VCE, which biasOf takes from the page's VCEQ; the subtraction is only
      // printed, not carried out.
      s.add("VCE", "VCE", {sym("VC", b.VC.value), op(" − "), sym("VE", b.VE.value)}, b.VCE, "V");
      break;
    case Region::Saturation:
      // Here IC comes first, as the collector loop alone sets it and the other currents and
      // voltages follow from it. When biasOf could not have IC, the steps keep their formulas
      // without numbers, except VCE, which is still defined.
      s.add("IC", "IC",
            {op("("), sym("VCC", v.VCC), op(" − "), sym(kVCEsat, VCEsat), op(") ÷ ("), sym("RC", v.RC), op(" + "),
             sym("RE", v.RE), op(")")},
            b.IC, "A");
      s.add("IE", "IE", {sym("IC", b.IC.value)}, b.IE, "A");
      // RTH = 0 divides nothing here: IB is then undefined and the step shows its formula only.
      s.add("IB", "IB",
            {op("("), sym("VTH", p.VTH), op(" − "), sym("VBE", VBE), op(" − ("), sym("IC", b.IC.value), op(" × "),
             sym("RE", v.RE), op(")) ÷ "), sym("RTH", p.RTH)},
            b.IB, "A");
      // Left out altogether when there is no ratio, as with IB at or below zero; lessonFigures
      // still lists the figure as undefined.
      if (b.forcedBeta)
        s.add("forced_beta", "IC ÷ IB", {sym("IC", b.IC.value), op(" ÷ "), sym("IB", b.IB.value)}, b.forcedBeta, "");
      s.add("VE", "VE", {sym("IE", b.IE.value), op(" × "), sym("RE", v.RE)}, b.VE, "V");
      s.add("VB", "VB", {sym("VE", b.VE.value), op(" + "), sym("VBE", VBE)}, b.VB, "V");
      s.add("VC", "VC", {sym("VE", b.VE.value), op(" + "), sym(kVCEsat, VCEsat)}, b.VC, "V");
      s.add("VCE", "VCE", {sym(kVCEsat, VCEsat)}, b.VCE, "V");
      break;
    case Region::CutOff:
      // An operator piece rather than a symbol, so the formula and the numbers both read 0.
      s.add("IC", "IC", {op("0")}, b.IC, "A");
      s.add("IB", "IB", {op("0")}, b.IB, "A");
      s.add("IE", "IE", {op("0")}, b.IE, "A");
      s.add("VB", "VB", {sym("VTH", p.VTH)}, b.VB, "V");
      s.add("VE", "VE", {op("0")}, b.VE, "V");
      s.add("VC", "VC", {sym("VCC", v.VCC)}, b.VC, "V");
      s.add("VCE", "VCE", {sym("VCC", v.VCC)}, b.VCE, "V");
      break;
  }
  return s.take();
}

std::vector<LessonStep> smallSignalSteps(const Stage& stage) {
  const Lesson& l = stage.lesson;
  const CircuitValues& v = stage.page.values;
  Steps s;
  // VT is turned into volts to go with IE in amperes: 26 mV prints as 0.026, and over 0.001 A
  // gives 26 ohms.
  s.add("re", "re′", {sym("VT", l.options.vtMillivolts / 1000), op(" ÷ "), sym("IE", l.bias.IE.value)}, l.re, "Ohms");
  s.add("rpi", "rπ", {sym("HFE", v.HFE), op(" × "), sym("re′", l.re.value)}, l.rpi, "Ohms");
  // rd is among the figures of this group but has no step, so the JSON report gives it no formula.
  s.add("Zout", "Zout", {sym("RC", v.RC)}, l.Zout, "Ohms");
  return s.take();
}

// One flag picks the gain figures and the clipping together, so that the steps never mix the two
// emitters. The caller has made sure of the active region, where re, rpi and rd are defined.
std::vector<LessonStep> stageSteps(const Stage& stage, bool bypassed) {
  const Lesson& l = stage.lesson;
  const CircuitValues& v = stage.page.values;
  const SmallSignal& a = bypassed ? l.bypassed : l.unbypassed;
  const Clipping& c = bypassed ? l.clipping : l.clippingUnbypassed;
  const double RTH = stage.page.point.RTH, rd = l.rd.value, re = l.re.value, RE = v.RE, rs = l.options.rs;
  // With no load rd is RC itself, and the label must not mention an RL that takes no part.
  const std::string_view load = stage.page.noLoad ? "RC" : "(RC ‖ RL)";
  Steps s;
  if (bypassed) {
    s.add("Av", "Av", {op("−"), sym(load, rd), op(" ÷ "), sym("re′", re)}, a.Av, "");
    s.add("Zin", "Zin", {sym("R1 ‖ R2", RTH), op(" ‖ "), sym("rπ", l.rpi.value)}, a.Zin, "Ohms");
  } else {
    s.add("Av", "Av", {op("−"), sym(load, rd), op(" ÷ ("), sym("re′", re), op(" + "), sym("RE", RE), op(")")}, a.Av,
          "");
    s.add("Zin", "Zin",
          {sym("R1 ‖ R2", RTH), op(" ‖ ("), sym("HFE", v.HFE), op(" × ("), sym("re′", re), op(" + "), sym("RE", RE),
           op("))")},
          a.Zin, "Ohms");
  }
  // When Rs + Zin is 0, vb and vo are undefined and both steps appear without numbers.
  s.add("vb", "vb",
        {sym("VS", v.VS), op(" × "), sym("Zin", a.Zin.value), op(" ÷ ("), sym("Rs", rs), op(" + "),
         sym("Zin", a.Zin.value), op(")")},
        a.vb, "mV");
  s.add("vo", "vo", {sym("Av", a.Av.value), op(" × "), sym("vb", a.vb.value)}, a.vo, "mV");
  if (bypassed) {
    // The key is the same for both emitters, so that it matches the figure's key, while the
    // displayed name tells which expression was used.
    s.add("saturation_side", "VCEQ − VCE(sat)",
          {sym("VCEQ", stage.page.point.VCEQ), op(" − "), sym(kVCEsat, kSaturationVoltage)}, c.saturationSide, "V");
  } else {
    s.add("saturation_side", "(VCEQ − VCE(sat)) × rd ÷ (rd + RE)",
          {op("("), sym("VCEQ", stage.page.point.VCEQ), op(" − "), sym(kVCEsat, kSaturationVoltage), op(") × "),
           sym("rd", rd), op(" ÷ ("), sym("rd", rd), op(" + "), sym("RE", RE), op(")")},
          c.saturationSide, "V");
  }
  s.add("cutoff_side", "ICQ × rd", {sym("ICQ", stage.page.point.ICQ), op(" × "), sym("rd", rd)}, c.cutOffSide, "V");
  // The sign of vo is only its phase, so it is dropped before the step turns millivolts into
  // volts.
  s.add("output", "|vo|", {sym("|vo| (mV)", a.vo.value < 0 ? -a.vo.value : a.vo.value), op(" ÷ 1000")}, c.output, "V");
  // Where Rs + Zin is 0 there is no vo and no step to show the numbers of.
  const double inputShare = rs + a.Zin.value == 0 ? 0 : a.Zin.value / (rs + a.Zin.value);
  // Millivolts at the output for one at the source. With Av = −60, Zin = 750 and Rs = 250 the
  // share is 0.75 and this is 45, so a swing of 2 V gives 1000 × 2 ÷ 45, about 44.4 mV.
  const double perMillivolt = std::fabs(a.Av.value * inputShare);
  // The whole min(...) is passed as one symbol, so the numbers show just the side that won. The
  // swing has no step of its own.
  const std::string_view swing =
      bypassed ? "min(VCEQ − VCE(sat), ICQ × rd)" : "min((VCEQ − VCE(sat)) × rd ÷ (rd + RE), ICQ × rd)";
  s.add("max_VS", "VS(max)",
        {op("1000 × "), sym(swing, c.swing.value), op(" ÷ "), sym("|Av × Zin ÷ (Rs + Zin)|", perMillivolt)}, c.maxVS,
        "mV");
  return s.take();
}

// The formula of the poles together, with the poles that are there.
void addTogether(Steps& s, const Frequencies& f) {
  // Keeps the defined poles in the order fL1, fL2, fCE; their count chooses the form of the
  // formula.
  std::vector<std::pair<std::string_view, double>> poles;
  for (const auto& [name, pole] : {std::pair{"fL1", &f.fL1}, std::pair{"fL2", &f.fL2}, std::pair{"fCE", &f.fCE}}) {
    if (pole->defined) poles.emplace_back(name, pole->value);
  }
  // Tested before the count, because poles can be present while fL is not: with C1 = 0, fL2 may be
  // defined although togetherOf gives none.
  if (!f.fL) {
    s.add("fL", "fL", {op("fL1, fL2, fCE")}, f.fL, "Hz");
  } else if (poles.size() == 1) {
    s.add("fL", "fL", {sym(poles[0].first, poles[0].second)}, f.fL, "Hz");
  } else if (poles.size() == 2) {
    const auto [a, fa] = poles[0];
    const auto [b, fb] = poles[1];
    // The two names in the formula, with their numbers: "fL1²" and "fL2²".
    const std::string a2 = std::string(a) + "²", b2 = std::string(b) + "²";
    // The closed form combinedLowerCutoff uses for two poles, with a² + 6ab + b² written as (a +
    // b)² + 4ab. Poles at 60 and 80 Hz give squares of 3600 and 6400, an inner root of about 13862
    // and fL of about 109.2 Hz. The strings a2 and b2 are named locals because the pieces only
    // view them.
    s.add("fL", "fL",
          {op("√(("), sym(a2, fa * fa), op(" + "), sym(b2, fb * fb), op(" + √(("), sym(a2, fa * fa), op(" + "),
           sym(b2, fb * fb), op(")² + 4 × "), sym(a2, fa * fa), op(" × "), sym(b2, fb * fb), op(")) ÷ 2)")},
          f.fL, "Hz");
  } else if (poles.size() == 3) {
    // With three poles fL is found by bisection, so the step prints the equation it satisfies and
    // the numbers of the fi instead of an expression for fL.
    s.add("fL", "fL",
          {op("∏ fL² ÷ (fL² + fi²) = ½, fi = "), sym(poles[0].first, poles[0].second), op(", "),
           sym(poles[1].first, poles[1].second), op(", "), sym(poles[2].first, poles[2].second)},
          f.fL, "Hz");
  } else {
    s.add("fL", "fL", {op("fL1, fL2")}, f.fL, "Hz");
  }
}

std::vector<LessonStep> lowSteps(const Stage& stage, bool bypassed) {
  const Lesson& l = stage.lesson;
  const CircuitValues& v = stage.page.values;
  const Frequencies& f = bypassed ? l.lowBypassed : l.lowUnbypassed;
  const SmallSignal& a = bypassed ? l.bypassed : l.unbypassed;
  const double rs = l.options.rs;
  Steps s;
  // The 1000000 is there because C1 is in microfarads.
  s.add("fL1", "fL1",
        {op("1000000 ÷ (2π × ("), sym("Rs", rs), op(" + "), sym("Zin", a.Zin.value), op(") × "), sym("C1", v.C1),
         op(")")},
        f.fL1, "Hz");
  // With no load fL2 is undefined, so the formula still names RL but no number is printed for it.
  s.add("fL2", "fL2",
        {op("1000000 ÷ (2π × ("), sym("RC", v.RC), op(" + "), sym("RL", v.RL), op(") × "), sym("C2", v.C2), op(")")},
        f.fL2, "Hz");
  // The unbypassed emitter has no such pole, and without a given capacitor the bypass is ideal, so
  // in both cases the step is left out.
  if (bypassed && l.options.ceMicrofarads) {
    const double RTH = stage.page.point.RTH;
    // Rs ‖ RTH, with two zeros taken as a short to avoid 0 ÷ 0. Rs = 600 and RTH = 3000 make 500
    // ohms, which HFE = 100 turns into 5 ohms beside re′.
    const double sourceSide = rs + RTH == 0 ? 0 : rs * RTH / (rs + RTH);
    s.add("fCE", "fCE",
          {op("1000000 ÷ (2π × ("), sym("RE", v.RE), op(" ‖ ("), sym("re′", l.re.value), op(" + ("),
           sym("Rs ‖ R1 ‖ R2", sourceSide), op(") ÷ "), sym("HFE", v.HFE), op(")) × "),
           sym("CE", *l.options.ceMicrofarads), op(")")},
          f.fCE, "Hz");
  }
  addTogether(s, f);
  return s.take();
}

// Lists every member whether defined or not, so both stages have the same keys in the same order.
// Unlike the steps, this includes the swing.
void addClipping(std::vector<LessonFigure>& out, std::string_view group, const SmallSignal& a, const Clipping& c) {
  for (const LessonFigure& f : std::initializer_list<LessonFigure>{
           {group, "Av", a.Av, ""},
           {group, "Zin", a.Zin, "Ohms"},
           {group, "vb", a.vb, "mV"},
           {group, "vo", a.vo, "mV"},
           {group, "saturation_side", c.saturationSide, "V"},
           {group, "cutoff_side", c.cutOffSide, "V"},
           {group, "swing", c.swing, "V"},
           {group, "output", c.output, "V"},
           {group, "max_VS", c.maxVS, "mV"},
       }) {
    out.push_back(f);
  }
}

// fCE is listed for the unbypassed stage too, where it is undefined.
void addLow(std::vector<LessonFigure>& out, std::string_view group, const Frequencies& f) {
  for (const LessonFigure& figure : std::initializer_list<LessonFigure>{{group, "fL1", f.fL1, "Hz"},
                                                                        {group, "fL2", f.fL2, "Hz"},
                                                                        {group, "fCE", f.fCE, "Hz"},
                                                                        {group, "fL", f.fL, "Hz"}}) {
    out.push_back(figure);
  }
}

}  // namespace

// The list has the same length and order for any circuit, since figures that do not apply are
// present but undefined; this gives every sweep row the same members. The figures of one group
// must stay next to each other, because the JSON report opens a new object whenever the group
// changes and a split group would appear twice.
std::vector<LessonFigure> lessonFigures(const Lesson& l) {
  const Bias& b = l.bias;
  std::vector<LessonFigure> out = {
      {"bias", "IB", b.IB, "A"},
      {"bias", "IC", b.IC, "A"},
      {"bias", "IE", b.IE, "A"},
      {"bias", "VB", b.VB, "V"},
      {"bias", "VE", b.VE, "V"},
      {"bias", "VC", b.VC, "V"},
      {"bias", "VCE", b.VCE, "V"},
      {"bias", "forced_beta", b.forcedBeta, ""},
      {"small_signal", "re", l.re, "Ohms"},
      {"small_signal", "rpi", l.rpi, "Ohms"},
      {"small_signal", "rd", l.rd, "Ohms"},
      {"small_signal", "Zout", l.Zout, "Ohms"},
  };
  addClipping(out, "bypassed", l.bypassed, l.clipping);
  addClipping(out, "unbypassed", l.unbypassed, l.clippingUnbypassed);
  addLow(out, "low_frequency_bypassed", l.lowBypassed);
  addLow(out, "low_frequency_unbypassed", l.lowUnbypassed);
  // Calls pick only when there is a spread. Otherwise each β figure, even the plain numbers
  // wrapped by Figure::of, becomes undefined with no reason.
  const auto optional = [&](auto pick) { return l.beta ? pick(*l.beta) : Figure::none(); };
  for (const LessonFigure& f : std::initializer_list<LessonFigure>{
           {"beta", "beta_min", optional([](const BetaSpread& s) { return Figure::of(s.min.beta); }), ""},
           {"beta", "ICQ_min", optional([](const BetaSpread& s) { return s.min.ICQ; }), "A"},
           {"beta", "VCEQ_min", optional([](const BetaSpread& s) { return s.min.VCEQ; }), "V"},
           {"beta", "beta_nominal", optional([](const BetaSpread& s) { return Figure::of(s.nominal.beta); }), ""},
           {"beta", "ICQ_nominal", optional([](const BetaSpread& s) { return s.nominal.ICQ; }), "A"},
           {"beta", "VCEQ_nominal", optional([](const BetaSpread& s) { return s.nominal.VCEQ; }), "V"},
           {"beta", "beta_max", optional([](const BetaSpread& s) { return Figure::of(s.max.beta); }), ""},
           {"beta", "ICQ_max", optional([](const BetaSpread& s) { return s.max.ICQ; }), "A"},
           {"beta", "VCEQ_max", optional([](const BetaSpread& s) { return s.max.VCEQ; }), "V"},
           {"beta", "ICQ_change", optional([](const BetaSpread& s) { return s.ICQChangePercent; }), "%"},
           {"beta", "RTH", optional([](const BetaSpread& s) { return Figure::of(s.RTH); }), "Ohms"},
           {"beta", "stiff_limit", optional([](const BetaSpread& s) { return Figure::of(s.stiffLimit); }), "Ohms"},
       }) {
    out.push_back(f);
  }
  return out;
}

// The array is a constant of the program, so the span stays valid after the call.
std::span<const LessonGroupName> lessonGroups() { return kGroups; }

std::vector<LessonStep> lessonSteps(const Stage& stage, LessonGroup group) {
  const Lesson& l = stage.lesson;
  if (!l.physical()) return {};
  // Comes before the region test because the bias has steps in all three regions, while the other
  // groups need the active one.
  if (group == LessonGroup::Bias) return biasSteps(stage);
  if (l.bias.region != Region::Active) return {};
  switch (group) {
    case LessonGroup::SmallSignal:
      return smallSignalSteps(stage);
    case LessonGroup::Bypassed:
      return stageSteps(stage, true);
    case LessonGroup::Unbypassed:
      return stageSteps(stage, false);
    case LessonGroup::LowBypassed:
      return lowSteps(stage, true);
    case LessonGroup::LowUnbypassed:
      return lowSteps(stage, false);
    // Handled above; the case is listed so that the switch names each group.
    case LessonGroup::Bias:
      break;
  }
  return {};
}

// Rounds to a Single first, so a lesson figure prints in the page's manner although it is kept as
// a double.
std::string lessonText(double value) { return shortText(static_cast<float>(value)); }

std::string_view clipSideName(ClipSide side) { return side == ClipSide::Saturation ? "saturation" : "cut-off"; }

}  // namespace sarvelina::solve
