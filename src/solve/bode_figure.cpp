/*
 * Turns a solved circuit into a gain-against-frequency figure with one curve for each way of
 * treating RE. The bypassed stage sets the frequency range and the top of the gain axis, so
 * without its gain and cutoff the figure has a title but no panel. Each curve is sampled from its
 * mid-band gain and its poles, and the lowest sample then decides how far down the gain axis goes.
 * The pole guides come last because they span the finished axis.
 */
#include "solve/bode_figure.h"

#include <algorithm>
#include <cmath>

#include "plot/axis_map.h"
#include "solve/picture_words.h"

namespace sarvelina::solve {

namespace {

using plot::Colour;
using plot::LineStyle;

constexpr int kSamples = 400;
constexpr Colour kBypassedColour{0.13, 0.35, 0.75};
constexpr Colour kUnbypassedColour{0.10, 0.55, 0.28};
constexpr Colour kMarkColour{0.83, 0.14, 0.10};
constexpr Colour kPoleColour{0.45, 0.20, 0.55};
// 10 × log10(2): the drop a single pole causes at its own frequency.
constexpr double kHalfPower = 3.0103;  // dB

std::string figureText(double value) { return shortText(static_cast<float>(value)); }

// Undefined poles are left out, and so is a pole at 0, which would add 0 dB at every frequency.
std::vector<double> polesOf(const Frequencies& f) {
  std::vector<double> poles;
  for (const Figure* pole : {&f.fL1, &f.fL2, &f.fCE}) {
    if (*pole && pole->value > 0) poles.push_back(pole->value);
  }
  return poles;
}

struct Curve {
  const SmallSignal& stage;
  const Frequencies& low;
  std::string_view name;
  Colour colour;
  LineStyle style;
};

}  // namespace

// Adding decibels multiplies the pole factors. A gain of -100 with one pole at 100 Hz gives 40 -
// 3.01 = 36.99 dB at 100 Hz. A gain of 0 would give minus infinity, so bodeFigure leaves such
// stages out before calling.
double responseDecibels(const double midBandGain, const std::vector<double>& poles, const double f) {
  double db = 20 * std::log10(std::fabs(midBandGain));
  for (const double p : poles) db += 10 * std::log10(f * f / (f * f + p * p));
  return db;
}

plot::Figure bodeFigure(const Solution& page, const Lesson& lesson, const Language language) {
  const PictureWords& w = pictureWords(language);
  plot::Figure figure;
  figure.title = std::string(w.bodeTitle);
  figure.subtitle = "C1 = " + shortText(page.values.C1) + " µF, C2 = " + shortText(page.values.C2) + " µF";
  if (lesson.options.ceMicrofarads) figure.subtitle += ", CE = " + figureText(*lesson.options.ceMicrofarads) + " µF";
  const Curve curves[] = {
      {lesson.bypassed, lesson.lowBypassed, w.bypassed, kBypassedColour, LineStyle::Solid},
      {lesson.unbypassed, lesson.lowUnbypassed, w.unbypassed, kUnbypassedColour, LineStyle::Dashed},
  };
  const Frequencies& main = lesson.lowBypassed;
  const bool drawable = lesson.bypassed.Av && lesson.bypassed.Av.value != 0 && main.fL && main.fL.value > 0;
  if (!drawable) {
    figure.subtitle += "; " + std::string(w.noAmplification);
    return figure;
  }
  plot::Panel panel;
  panel.legendCorner = plot::Corner::BottomRight;
  const double fL = main.fL.value;
  // Four decades centred on fL: a cutoff of 50 Hz gives 0.5 Hz to 5000 Hz. A zero cutoff would
  // leave no ratio to step through.
  panel.x = {std::string(w.frequency), fL / 100, fL * 100, true};
  const double top = 20 * std::log10(std::fabs(lesson.bypassed.Av.value));
  double bottom = top;
  for (const Curve& c : curves) {
    if (!c.stage.Av || c.stage.Av.value == 0) continue;
    const std::vector<double> poles = polesOf(c.low);
    plot::Series series{{}, c.colour, c.style, 1};
    for (int i = 0; i <= kSamples; ++i) {
      // Equal ratios, not equal steps, so each decade gets 100 samples; i = 200 lands on the
      // bypassed fL.
      const double f = panel.x.min * std::pow(panel.x.max / panel.x.min, static_cast<double>(i) / kSamples);
      const double db = responseDecibels(c.stage.Av.value, poles, f);
      bottom = std::min(bottom, db);
      series.points.push_back({f, db});
    }
    panel.series.push_back(std::move(series));
    const double mid = 20 * std::log10(std::fabs(c.stage.Av.value));
    panel.legend.push_back(
        {std::string(c.name) + ": Av = " + figureText(c.stage.Av.value) + " (" + figureText(mid) + " dB)",
         plot::LegendKind::Line, c.colour, c.style});
    if (c.low.fL) {
      panel.marks.push_back({{c.low.fL.value, mid - kHalfPower},
                             plot::MarkShape::Disc,
                             kMarkColour,
                             "fL = " + figureText(c.low.fL.value) + " Hz"});
    }
  }
  // At most 60 dB below the mid-band gain is asked for, since several poles can fall further: with
  // top 40 and bottom -40 the request runs from -20 to 46.
  panel.y = plot::fittedAxis(std::string(w.gain), std::max(bottom, top - 60), top + 6, 7);
  // The mid-band gain and the poles as dotted guides, each named.
  panel.series.push_back({{{panel.x.min, top}, {panel.x.max, top}}, kPoleColour, LineStyle::Dotted, 0.8});
  panel.marks.push_back({{panel.x.min * 1.15, top},
                         plot::MarkShape::None,
                         kPoleColour,
                         std::string(w.midBand) + ": " + figureText(top) + " dB"});
  const std::pair<const Figure*, std::string_view> poles[] = {
      {&main.fL1, "fL1"}, {&main.fL2, "fL2"}, {&main.fCE, "fCE"}};
  for (const auto& [pole, name] : poles) {
    if (!*pole || pole->value <= 0) continue;
    const double f = pole->value;
    panel.series.push_back({{{f, panel.y.min}, {f, panel.y.max}}, kPoleColour, LineStyle::Dotted, 0.8});
    // fL2's label sits lower than the others so that it stays readable when fL1 is close by. On an
    // axis from -20 to 40 they are at -12.8 and -8.
    panel.marks.push_back({{f, panel.y.min + (panel.y.max - panel.y.min) * (name == "fL2" ? 0.12 : 0.2)},
                           plot::MarkShape::None,
                           kPoleColour,
                           std::string(name) + " = " + figureText(f) + " Hz"});
  }
  panel.legend.push_back({std::string(w.lowerCutoff), plot::LegendKind::Disc, kMarkColour, LineStyle::Solid});
  figure.rows.push_back({1, {std::move(panel)}});
  return figure;
}

}  // namespace sarvelina::solve
