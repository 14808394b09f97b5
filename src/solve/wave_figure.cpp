/*
 * Builds a figure of the input sine over two periods and, for a stage that amplifies, the
 * collector voltage and current with RE bypassed and unbypassed. waveFigure() reduces the solved
 * circuit to one CollectorSwing per case, and collectorPanel() turns each into a panel with its
 * axis, limits and wave. The waves and the clipped legend both sample CollectorSwing::current(),
 * so they agree on where clipping occurs. Time runs in periods; the swing holds volts and amperes,
 * and milliamperes appear only when a panel is drawn.
 */
#include "solve/wave_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "plot/axis_map.h"
#include "solve/picture_words.h"

namespace sarvelina::solve {

namespace {

using plot::Colour;
using plot::DataPoint;
using plot::LineStyle;

constexpr int kSamples = 800;  // over the two periods
constexpr Colour kInputColour{0.13, 0.35, 0.75};
constexpr Colour kOutputColour{0.10, 0.50, 0.25};
constexpr Colour kClippedColour{0.85, 0.12, 0.10};
constexpr Colour kLimitColour{0.45, 0.20, 0.55};
constexpr Colour kSwingShade{0.88, 0.96, 0.88};

// Takes t in periods, not radians: sine(0.25) is 1.
double sine(double t) { return std::sin(2 * std::numbers::pi * t); }

// A value as the page prints it.
std::string figureText(double value) { return shortText(static_cast<float>(value)); }

// The view of a wave: round its swing, but no further than a little past
// the limits it is clipped at.
plot::Axis waveAxis(std::string title, double centre, double amplitude, double low, double high) {
  // With limits .2 and 12 the margin is 1.18. A centre of 5 and amplitude of 1 give 3.7 to 6.3; an
  // amplitude of 10 is held to -.98 and 13.18.
  const double margin = 0.1 * (high - low);
  double from = centre - 1.3 * amplitude, to = centre + 1.3 * amplitude;
  from = std::max(from, low - margin);
  to = std::min(to, high + margin);
  // A wave of no amplitude would give an empty axis, so it gets 1 % of the centre on both sides.
  // The negated test catches NaN bounds too.
  if (!(to > from)) {
    const double pad = std::max(std::fabs(centre) * 0.01, 1e-6);
    from = centre - pad;
    to = centre + pad;
  }
  return plot::fittedAxis(std::move(title), from, to, 6);
}

// The wave in its colour and its clipped stretches in the clipped colour;
// at each change both pieces meet where the wave crosses its limit.
void addWave(plot::Panel& panel, const CollectorSwing& swing, bool voltage, double scale) {
  plot::Series plain{{}, kOutputColour, LineStyle::Solid, 1};
  plot::Series clipped{{}, kClippedColour, LineStyle::Solid, 1.6};
  // A NaN point ends a stretch, so the line does not run across the gap to the next one.
  constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();
  const auto at = [&](double ac) { return (voltage ? swing.vce(ac) : swing.ICQ + ac) * scale; };
  bool previous = false;
  double lastT = 0, lastRaw = 0;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = 2.0 * i / kSamples;
    bool isClipped = false;
    const double ac = swing.current(t, isClipped);
    const double raw = swing.unclipped(t);
    if (i > 0 && isClipped != previous) {
      // The limit the wave crosses here, and when, between the two samples.
      bool wasClipped = false;
      // A clipped sample returns its limit. On entering, that is the present sample; on leaving,
      // it is the one before, which is asked again.
      const double limit = isClipped ? ac : swing.current(lastT, wasClipped);
      // Straight-line fraction of the way between the samples: from .9 to 1.1 with the limit at 1,
      // f is .5. Equal samples would divide by zero.
      const double f = raw != lastRaw ? (limit - lastRaw) / (raw - lastRaw) : 0;
      const plot::DataPoint crossing{lastT + f * (t - lastT), at(limit)};
      (isClipped ? plain : clipped).points.push_back(crossing);
      (isClipped ? plain : clipped).points.push_back({kBreak, kBreak});
      (isClipped ? clipped : plain).points.push_back(crossing);
    }
    (isClipped ? clipped : plain).points.push_back({t, at(ac)});
    previous = isClipped;
    lastT = t;
    lastRaw = raw;
  }
  panel.series.push_back(std::move(plain));
  if (!clipped.points.empty()) panel.series.push_back(std::move(clipped));
}

void addLimit(plot::Panel& panel, double y, std::string label) {
  panel.series.push_back({{{0, y}, {2, y}}, kLimitColour, LineStyle::Dotted, 0.8});
  panel.marks.push_back({{0.02, y}, plot::MarkShape::None, kLimitColour, std::move(label)});
}

// Uses the same sample times as addWave(), so the legend appears when a clipped sample is drawn.
bool anyClipped(const CollectorSwing& swing) {
  for (int i = 0; i <= kSamples; ++i) {
    bool clipped = false;
    swing.current(2.0 * i / kSamples, clipped);
    if (clipped) return true;
  }
  return false;
}

plot::Panel collectorPanel(const CollectorSwing& swing, bool voltage, std::string_view emitter, const PictureWords& w) {
  plot::Panel panel;
  panel.weight = 1;
  panel.title = std::string(voltage ? "vce(t)" : "ic(t)") + ", " + std::string(emitter);
  panel.x = {std::string(w.periods), 0, 2, false};
  // The nearer limit sets the swing. With VCEQ 5 V, ICQ 1 mA and 3000 Ω it is the smaller of 4.8 V
  // and 3 V.
  const double swingVolts = std::min(swing.VCEQ - kSaturationVoltage, swing.ICQ * swing.acResistance);
  // vo stands across rd alone, so it is scaled up to the full AC resistance to give the change in
  // vce.
  const double amplitudeVolts = std::fabs(swing.voPeak) * swing.acResistance / swing.rd;
  const std::string sat(w.saturation), cut(w.cutOff);
  if (voltage) {
    panel.y = waveAxis("vce (V)", swing.VCEQ, amplitudeVolts, kSaturationVoltage, swing.cutOffVoltage());
    panel.bands.push_back({false, swing.VCEQ - swingVolts, swing.VCEQ + swingVolts, kSwingShade,
                           std::string(w.undistorted) + " ±" + figureText(swingVolts) + " V"});
    addLimit(panel, kSaturationVoltage, sat + ": vce = " + figureText(kSaturationVoltage) + " V");
    addLimit(panel, swing.cutOffVoltage(), cut + ": ic = 0");
  } else {
    const double toMilli = 1000;
    panel.y = waveAxis("ic (mA)", swing.ICQ * toMilli, amplitudeVolts / swing.acResistance * toMilli, 0,
                       swing.saturationCurrent() * toMilli);
    const double swingMilli = swingVolts / swing.acResistance * toMilli;
    panel.bands.push_back({false, swing.ICQ * toMilli - swingMilli, swing.ICQ * toMilli + swingMilli, kSwingShade,
                           std::string(w.undistorted) + " ±" + figureText(swingMilli) + " mA"});
    // The limits trade places here: cut-off is the floor of the current and saturation its
    // ceiling.
    addLimit(panel, 0, cut + ": ic = 0");
    addLimit(panel, swing.saturationCurrent() * toMilli, sat + ": vce = " + figureText(kSaturationVoltage) + " V");
  }
  addWave(panel, swing, voltage, voltage ? 1 : 1000);
  if (anyClipped(swing)) {
    panel.legendCorner = plot::Corner::Above;
    panel.legend.push_back({std::string(w.clipped), plot::LegendKind::Line, kClippedColour, LineStyle::Solid});
  }
  return panel;
}

}  // namespace

// The minus sign is there because the output falls as the collector current rises.
double CollectorSwing::unclipped(const double t) const { return -voPeak * sine(t) / rd; }

double CollectorSwing::current(const double t, bool& clipped) const {
  const double ac = unclipped(t);
  const double low = -ICQ;
  const double high = (VCEQ - kSaturationVoltage) / acResistance;
  clipped = ac < low || ac > high;
  // std::clamp needs its bounds in order, and high can drop below low when VCEQ is under the
  // saturation voltage.
  return std::clamp(ac, low, std::max(low, high));
}

CollectorSwing collectorSwing(const Solution& page, const Lesson& lesson, const bool bypassed) {
  CollectorSwing s;
  s.VCEQ = page.point.VCEQ;
  s.ICQ = page.point.ICQ;
  s.rd = lesson.rd ? lesson.rd.value : page.point.rd;
  // An unbypassed RE carries the signal current too, so it adds to the resistance that moves vce.
  s.acResistance = bypassed ? s.rd : s.rd + page.values.RE;
  const SmallSignal& stage = bypassed ? lesson.bypassed : lesson.unbypassed;
  // Millivolts to volts; an undefined output gives a flat wave.
  s.voPeak = stage.vo ? stage.vo.value / 1000 : 0;
  return s;
}

plot::Figure waveFigure(const Solution& page, const Lesson& lesson, const Language language) {
  const PictureWords& w = pictureWords(language);
  plot::Figure figure;
  figure.title = std::string(w.waveTitle) + " VS = " + shortText(page.values.VS) + " mV (" + std::string(w.peak) + ")";
  plot::Panel input;
  input.title = std::string(w.input) + " vs(t)";
  input.x = {std::string(w.periods), 0, 2, false};
  const double vs = page.values.VS;
  // A VS of 0 would leave the axis without height, so its top becomes 1.
  input.y = plot::fittedAxis("vs (mV)", -std::fabs(vs), std::fabs(vs) > 0 ? std::fabs(vs) : 1, 6);
  plot::Series wave{{}, kInputColour, LineStyle::Solid, 1};
  for (int i = 0; i <= kSamples; ++i) {
    const double t = 2.0 * i / kSamples;
    wave.points.push_back({t, vs * sine(t)});
  }
  input.series.push_back(std::move(wave));
  figure.rows.push_back({0.75, {std::move(input)}});

  // Also guards the divisions by rd further on. Otherwise the figure keeps just the input and says
  // why.
  const bool amplifies = lesson.physical() && lesson.bias.region == Region::Active && lesson.rd && lesson.rd.value > 0;
  if (!amplifies) {
    figure.subtitle = std::string(w.noAmplification) + " (" + std::string(regionWord(w, page.region)) + ")";
    return figure;
  }
  const CollectorSwing on = collectorSwing(page, lesson, true);
  const CollectorSwing off = collectorSwing(page, lesson, false);
  figure.subtitle = "VCEQ = " + figureText(on.VCEQ) + " V, ICQ = " + figureText(on.ICQ * 1000) +
                    " mA, rd = " + figureText(on.rd) + " Ω, RE = " + figureText(page.values.RE) +
                    " Ω; Av = " + figureText(lesson.bypassed.Av.value) + " (" + std::string(w.bypassed) + "), " +
                    figureText(lesson.unbypassed.Av ? lesson.unbypassed.Av.value : 0) + " (" +
                    std::string(w.unbypassed) + ")";
  // Voltage row first, then current, with bypassed on the left in both.
  for (const bool voltage : {true, false}) {
    figure.rows.push_back(
        {1, {collectorPanel(on, voltage, w.bypassed, w), collectorPanel(off, voltage, w.unbypassed, w)}});
  }
  return figure;
}

}  // namespace sarvelina::solve
