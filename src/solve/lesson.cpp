/*
 * Derives the lesson's record from a solved circuit. solveStage runs the page's solver first and
 * passes its result to computeLesson, which goes only as far as the circuit allows: nothing for a
 * circuit that is not physical, the bias and β spread in every region, and the gain, clipping and
 * cut-offs in the active region alone. There the order matters, since stageWith gives the Zin and
 * vo that the clipping and the corner frequencies read, and the corners must be set before they
 * are combined. A figure that is never assigned stays undefined with an empty reason.
 */
#include "solve/lesson.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sarvelina::solve {

namespace {

constexpr double kMicro = 1e-6;
constexpr double kMilli = 1e-3;

// The page's saturation threshold and VBE as the Singles it computes with.
constexpr double kVCEsat = kSaturationVoltage;
constexpr double kVBE = kFixedVBE;

// a ‖ b; two zeros in parallel are a short.
double parallel(double a, double b) { return a + b == 0 ? 0 : a * b / (a + b); }

// 1 ÷ (2π R C), C in microfarads.
Figure cornerFrequency(double ohms, double microfarads, std::string_view capacitor, std::string_view resistance) {
  // Figure keeps the reason as a view, so callers pass string literals. The capacitor is tested
  // first and gives the reason when both are zero.
  if (microfarads == 0) return Figure::none(capacitor);
  if (ohms == 0) return Figure::none(resistance);
  // 1000 ohms with 10 µF give 1 ÷ (2π × 1000 × 0.00001), about 15.9 Hz.
  return Figure::of(1 / (2 * std::numbers::pi * ohms * microfarads * kMicro));
}

// Resistors and capacitors may be zero, and the later steps give a zero that matters its own
// reason; HFE and VCC must be above zero, as HFE is a divisor further on. RL is not looked at when
// there is no load.
std::vector<std::string> nonPhysicalValues(const CircuitValues& v, bool noLoad) {
  std::vector<std::string> found;
  const auto below = [&](std::string_view name, float value) {
    if (value < 0) found.push_back(std::string(name) + " < 0");
  };
  below("R1", v.R1);
  below("R2", v.R2);
  below("RC", v.RC);
  below("RE", v.RE);
  if (!noLoad) below("RL", v.RL);
  if (v.HFE <= 0) found.emplace_back("HFE ≤ 0");
  if (v.VCC <= 0) found.emplace_back("VCC ≤ 0");
  below("C1", v.C1);
  below("C2", v.C2);
  return found;
}

Bias biasOf(const Solution& s) {
  const CircuitValues& v = s.values;
  const OperatingPoint& p = s.point;
  const double RC = v.RC, RE = v.RE, VCC = v.VCC, VTH = p.VTH, RTH = p.RTH;
  Bias b;
  b.region = s.region;
  b.pageFiguresHold = s.region == Region::Active;
  switch (s.region) {
    case Region::Active: {
      const double ICQ = p.ICQ, IB = s.IB;
      b.IB = Figure::of(IB);
      b.IC = b.IE = Figure::of(ICQ);
      b.VB = Figure::of(VTH - IB * RTH);
      b.VE = Figure::of(ICQ * RE);
      b.VC = Figure::of(VCC - ICQ * RC);
      b.VCE = Figure::of(p.VCEQ);
      break;
    }
    case Region::Saturation: {
      // Both junctions forward: VCE sits at its saturation voltage and the
      // collector loop alone sets IC; the base takes what the divider gives.
      b.VCE = Figure::of(kVCEsat);
      // VCE keeps its value here, but the currents get a reason and the node voltages and IB stay
      // undefined. When both conditions hold, the second assignment replaces the first, so the VCC
      // reason is the one shown.
      if (RC + RE <= 0 || VCC <= kVCEsat) {
        b.IC = b.IE = Figure::none("RC + RE = 0");
        if (VCC <= kVCEsat) b.IC = b.IE = Figure::none("VCC ≤ .2");
        break;
      }
      // With VCC = 10 V, RC = 1500 and RE = 500 ohms, IC = 9.8 ÷ 2000 = 4.9 mA, which puts VE at
      // 2.45 V and VC at 2.65 V.
      const double IC = (VCC - kVCEsat) / (RC + RE);
      b.IC = b.IE = Figure::of(IC);
      b.VE = Figure::of(IC * RE);
      b.VC = Figure::of(IC * RE + kVCEsat);
      b.VB = Figure::of(IC * RE + kVBE);
      if (RTH > 0) {
        // What is left of VTH after VBE and the emitter voltage drives the base through RTH. The
        // result can be zero or negative, and then forcedBeta stays undefined.
        const double IB = (VTH - kVBE - IC * RE) / RTH;
        b.IB = Figure::of(IB);
        if (IB > 0) b.forcedBeta = Figure::of(IC / IB);
      } else {
        b.IB = Figure::none("RTH = 0");
      }
      break;
    }
    // No base current means no drop across RTH, so the base sits at VTH and the collector at VCC.
    case Region::CutOff:
      b.IB = b.IC = b.IE = Figure::of(0);
      b.VB = Figure::of(VTH);
      b.VE = Figure::of(0);
      b.VC = b.VCE = Figure::of(VCC);
      break;
  }
  return b;
}

// The two resistances are what tells the stages apart: re alone with RE bypassed, re + RE without.
// With RTH = 1000, baseResistance = 3000, gainResistance = 25, rd = 1500, rs = 250 and VS = 10 mV,
// Av is −60, Zin 750 ohms, vb 7.5 mV and vo −450 mV.
SmallSignal stageWith(double baseResistance, double gainResistance, double rd, double RTH, double rs, double VS) {
  SmallSignal a;
  a.Av = Figure::of(-rd / gainResistance);
  const double Zin = parallel(RTH, baseResistance);
  a.Zin = Figure::of(Zin);
  if (rs + Zin == 0) {
    a.vb = a.vo = Figure::none("Rs + Zin = 0");
  } else {
    a.vb = Figure::of(VS * Zin / (rs + Zin));
    a.vo = Figure::of(a.Av.value * a.vb.value);
  }
  return a;
}

Clipping clippingOf(double saturationSide, double cutOffSide, const SmallSignal& a, double VS) {
  Clipping c;
  c.saturationSide = Figure::of(saturationSide);
  c.cutOffSide = Figure::of(cutOffSide);
  // Equal sides count as saturation first.
  c.first = saturationSide <= cutOffSide ? ClipSide::Saturation : ClipSide::CutOff;
  c.swing = Figure::of(std::min(saturationSide, cutOffSide));
  // Without vo the sides and the swing still stand, but clips keeps its default false, so a reader
  // must look at output before clips.
  if (!a.vo) {
    c.output = c.maxVS = Figure::none(a.vo.undefinedBecause);
    return c;
  }
  c.output = Figure::of(std::fabs(a.vo.value) * kMilli);
  c.clips = c.output.value > c.swing.value;
  // vo grows in proportion to VS.
  const double perMillivolt =
      VS != 0 ? std::fabs(a.vo.value / VS) * kMilli : std::fabs(a.Av.value * a.Zin.value) * kMilli;
  // A vo of −450 mV at VS = 10 mV is 0.045 V per millivolt, so a swing of 2 V allows 2 ÷ 0.045,
  // about 44.4 mV. With no output at all there is no such limit.
  if (perMillivolt == 0)
    c.maxVS = Figure::none("vo = 0");
  else
    c.maxVS = Figure::of(c.swing.value / perMillivolt);
  return c;
}

// The lower −3 dB frequency of the poles that are there. A pole that is
// simply absent (no load, no emitter capacitor, none across RE = 0) drops
// out; one that cannot be had (a missing C1, an input shorted) leaves none.
Figure togetherOf(std::initializer_list<const Figure*> poles) {
  std::vector<double> present;
  for (const Figure* pole : poles) {
    // The reason's text decides, so "--no-load" and "RE = 0" must match the literals computeLesson
    // passes; rewording them there alone would leave fL undefined.
    const std::string_view why = pole->undefinedBecause;
    if (pole->defined)
      present.push_back(pole->value);
    else if (!why.empty() && why != "--no-load" && why != "RE = 0")
      return Figure::none(why);
  }
  if (present.empty()) return Figure::none();
  return Figure::of(combinedLowerCutoff(present));
}

// VTH and RTH do not depend on β, so only the divisor changes. With VTH 1 V above VBE, RTH = 1000,
// β = 100 and RE = 90, the divisor is 100 and ICQ 10 mA; VCC = 10 V and RC = 410 then give VCEQ =
// 5 V, active. Outside the active region the two figures remain the active-mode results and region
// alone tells.
BetaPoint betaPoint(const Solution& s, double beta) {
  const CircuitValues& v = s.values;
  const double VTH = s.point.VTH, RTH = s.point.RTH, RE = v.RE, RC = v.RC, VCC = v.VCC;
  BetaPoint point;
  point.beta = beta;
  const double divisor = RTH / beta + RE;
  if (divisor == 0) {
    point.ICQ = point.VCEQ = Figure::none("RTH ÷ β + RE = 0");
    return point;
  }
  const double ICQ = (VTH - kVBE) / divisor;
  const double VCEQ = VCC - (RC + RE) * ICQ;
  point.ICQ = Figure::of(ICQ);
  point.VCEQ = Figure::of(VCEQ);
  point.region = ICQ <= 0 ? Region::CutOff : VCEQ <= kVCEsat ? Region::Saturation : Region::Active;
  return point;
}

// Reads betaMin and betaMax without testing them, so computeLesson fills both in first.
BetaSpread betaSpreadOf(const Solution& s, const LessonOptions& options) {
  BetaSpread spread;
  spread.min = betaPoint(s, *options.betaMin);
  spread.nominal = betaPoint(s, s.values.HFE);
  spread.max = betaPoint(s, *options.betaMax);
  if (spread.min.ICQ && spread.max.ICQ && spread.nominal.ICQ && spread.nominal.ICQ.value != 0) {
    spread.ICQChangePercent =
        Figure::of((spread.max.ICQ.value - spread.min.ICQ.value) / spread.nominal.ICQ.value * 100);
  } else {
    spread.ICQChangePercent = Figure::none("ICQ = 0");
  }
  spread.RTH = s.point.RTH;
  // MIN = 50 and RE = 1000 ohms give a limit of 5000 ohms.
  spread.stiffLimit = 0.1 * *options.betaMin * s.values.RE;
  spread.stiff = spread.RTH <= spread.stiffLimit;
  return spread;
}

}  // namespace

Lesson computeLesson(const Solution& page, const LessonOptions& options) {
  Lesson l;
  l.options = options;
  const CircuitValues& v = page.values;
  const double HFE = v.HFE;
  // Filled in before the early return, so that a report of a circuit that is not physical still
  // shows the range.
  if (!l.options.betaMin) l.options.betaMin = HFE / 2;
  if (!l.options.betaMax) l.options.betaMax = 2 * HFE;
  // Taken from the page, whose rd was computed with that choice.
  l.options.noLoad = page.noLoad;
  l.nonPhysical = nonPhysicalValues(v, page.noLoad);
  if (!l.physical()) return l;

  l.bias = biasOf(page);
  l.beta = betaSpreadOf(page, l.options);
  l.rd = Figure::of(page.point.rd);
  l.Zout = Figure::of(v.RC);
  if (page.region != Region::Active) return l;

  const double RE = v.RE, RC = v.RC, RL = v.RL, RTH = page.point.RTH, rd = page.point.rd;
  const double VS = v.VS, rs = l.options.rs, ICQ = page.point.ICQ, VCEQ = page.point.VCEQ;
  // VT in volts over ICQ, which stands for IE: 26 mV at 1 mA is 26 ohms.
  const double re = l.options.vtMillivolts * kMilli / ICQ;
  l.re = Figure::of(re);
  l.rpi = Figure::of(HFE * re);
  l.bypassed = stageWith(HFE * re, re, rd, RTH, rs, VS);
  l.unbypassed = stageWith(HFE * (re + RE), re + RE, rd, RTH, rs, VS);

  l.clipping = clippingOf(VCEQ - kVCEsat, ICQ * rd, l.bypassed, VS);
  // Unbypassed, the collector's a.c. load is rd + RE: vce reaches the
  // saturation voltage when vo = (VCEQ − 0.2 V) × rd ÷ (rd + RE).
  l.clippingUnbypassed = clippingOf((VCEQ - kVCEsat) * rd / (rd + RE), ICQ * rd, l.unbypassed, VS);

  // The pairs hold pointers, so the loop writes into l itself. fL1 differs between the two through
  // Zin; fL2 does not.
  for (auto [low, stage] : {std::pair{&l.lowBypassed, &l.bypassed}, std::pair{&l.lowUnbypassed, &l.unbypassed}}) {
    low->fL1 = cornerFrequency(rs + stage->Zin.value, v.C1, "C1 = 0", "Rs + Zin = 0");
    low->fL2 = page.noLoad ? Figure::none("--no-load") : cornerFrequency(RC + RL, v.C2, "C2 = 0", "RC + RL = 0");
  }
  if (l.options.ceMicrofarads) {
    // The capacitor sees RE in parallel with the emitter, where the base side's resistance appears
    // divided by HFE. With rs = 0 that part vanishes and RE ‖ re is left.
    const double seen = RE == 0 ? 0 : parallel(RE, re + parallel(rs, RTH) / HFE);
    l.lowBypassed.fCE =
        RE == 0 ? Figure::none("RE = 0") : cornerFrequency(seen, *l.options.ceMicrofarads, "CE = 0", "RE = 0");
  }
  for (Frequencies* low : {&l.lowBypassed, &l.lowUnbypassed}) low->fL = togetherOf({&low->fL1, &low->fL2, &low->fCE});
  return l;
}

Stage solveStage(const CircuitValues& values, const LessonOptions& options) {
  Stage stage{solveCircuit(values, options.noLoad), {}};
  stage.lesson = computeLesson(stage.page, options);
  return stage;
}

double combinedLowerCutoff(const std::vector<double>& poles) {
  if (poles.empty()) return 0;
  if (poles.size() == 1) return poles[0];
  if (poles.size() == 2) {
    // f⁴ − (f1² + f2²) f² − f1² f2² = 0, solved for f².
    const double a = poles[0] * poles[0], b = poles[1] * poles[1];
    // Two poles at 100 Hz give a = b = 10000, an inner root of about 28284 and a cut-off of about
    // 155.4 Hz.
    return std::sqrt((a + b + std::sqrt(a * a + 6 * a * b + b * b)) / 2);
  }
  // ∏ (1 + fi² ÷ F) = 2 with F = f²: the product falls as F grows, and the
  // root lies between Σ fi² and Σ fi² ÷ ln 2.
  double sum = 0;
  for (const double f : poles) sum += f * f;
  // At F = Σ fi² the product is at least 1 + 1 = 2, and as 1 + x ≤ eˣ it is at most 2 at Σ fi² ÷
  // ln 2. If every pole is zero the bounds are equal and the loop, with its division, is skipped.
  double low = sum, high = sum / std::numbers::ln2;
  for (int i = 0; i < 200 && low < high; ++i) {
    const double middle = (low + high) / 2;
    // Stops when no double is left between the bounds.
    if (middle <= low || middle >= high) break;
    double product = 1;
    for (const double f : poles) product *= 1 + f * f / middle;
    (product > 2 ? low : high) = middle;
  }
  return std::sqrt((low + high) / 2);
}

}  // namespace sarvelina::solve
