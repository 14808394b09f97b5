/*
 * Turns solved circuits into a plot::Figure of static and dynamic load lines with their Q points.
 * One circuit gives a single panel; a sweep adds a table to it and, below, two panels of the
 * quiescent current and voltage against the swept value. PictureRows thins the rows of a long
 * sweep, and loadLineFigure takes rows in sweep order. There biasPoint supplies the point for each
 * region, regionChanges finds where the region switches between neighbouring rows, and both lower
 * panels take their bends and shaded bands from those changes.
 */
#include "solve/load_line_figure.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/axis_map.h"
#include "solve/picture_words.h"

namespace sarvelina::solve {

namespace {

using plot::Colour;
using plot::DataPoint;
using plot::LegendKind;
using plot::LineStyle;

// Sets the stride in PictureRows; the sweep's last row may come on top, so up to 2001 rows are
// held.
constexpr std::uint64_t kKeptRows = 2000;
// A sweep of more values than this has the lines of only this many drawn.
constexpr std::size_t kDrawnValues = 21;
// Must stay at 2 or more, because drawnRows divides by one less than this.
constexpr std::size_t kDrawnOfMany = 11;

constexpr Colour kStaticColour{0.13, 0.35, 0.75};
constexpr Colour kDynamicColour{0.10, 0.58, 0.28};
constexpr Colour kPointColour{0.83, 0.14, 0.10};
constexpr Colour kNeutral{0.35, 0.35, 0.38};
constexpr Colour kSaturationShade{0.99, 0.86, 0.84};
constexpr Colour kCutOffShade{0.85, 0.90, 0.99};

double milliamperes(double amperes) { return amperes * 1000; }

// Runs from blue at t = 0 to red at t = 1. Nothing is clamped, so t must lie in that range.
Colour blend(double t) {
  const Colour a{0.13, 0.35, 0.80}, b{0.85, 0.18, 0.12};
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The indices of the rows whose lines are drawn.
std::vector<std::size_t> drawnRows(std::size_t count) {
  std::vector<std::size_t> drawn;
  if (count <= kDrawnValues) {
    for (std::size_t i = 0; i < count; ++i) drawn.push_back(i);
    return drawn;
  }
  // Integer division spreads the picks evenly and always includes the first and last row: 22 rows
  // give 0, 2, 4 and so on to 18, then 21.
  for (std::size_t k = 0; k < kDrawnOfMany; ++k) drawn.push_back(k * (count - 1) / (kDrawnOfMany - 1));
  return drawn;
}

// Starts at zero, so negative values never widen it, and skips NaN and infinity, so one such row
// cannot spoil the axes for the rest.
struct Extent {
  double volts = 0, milliamps = 0;
  void cover(double v, double i) {
    if (std::isfinite(v)) volts = std::max(volts, v);
    if (std::isfinite(i)) milliamps = std::max(milliamps, i);
  }
};

std::string pointLabel(const Solution& s) {
  const DataPoint q = biasPoint(s);
  return "Q (" + shortText(static_cast<float>(q.x)) + " V, " + shortText(static_cast<float>(q.y)) + " mA)";
}

// The input to leave out is matched by address, so except must point into the list circuitInputs()
// gives; an equal copy would still be printed. Null leaves out only VS, C1 and C2.
std::string circuitLine(const CircuitValues& values, const CircuitInput* except) {
  std::string line;
  for (const CircuitInput& input : circuitInputs()) {
    if (&input == except || input.name == "VS" || input.name == "C1" || input.name == "C2") continue;
    if (!line.empty()) line += ", ";
    line += valueText(input.name, values.*(input.field), input.unit);
  }
  return line;
}

std::string sweepTitle(const SweepSpec& sweep, const PictureWords& w, std::uint64_t count) {
  const std::string unit = sweep.input->unit.empty() ? "" : " " + std::string(unitSymbol(sweep.input->unit));
  std::string title = std::string(w.loadLinesOfSweep) + " " + std::string(sweep.input->name) + " " +
                      std::string(w.from) + " " + shortText(sweep.from) + " " + std::string(w.to) + " " +
                      shortText(sweep.to) + unit + ", " + std::to_string(count) + " " + std::string(w.values);
  if (sweep.geometric) title += ", " + std::string(w.logarithmic);
  return title;
}

plot::Panel loadLinePanel(const std::vector<Solution>& rows, const std::vector<std::size_t>& drawn, bool sweep,
                          const PictureWords& w) {
  plot::Panel panel;
  Extent extent;
  // A pass of its own, so that the axes cover all drawn rows before any line is added. The dynamic
  // line counts only in the active region, as it is drawn only there.
  for (const std::size_t i : drawn) {
    const Solution& s = rows[i];
    extent.cover(s.values.VCC, milliamperes(s.point.ICSAT));
    if (s.region == Region::Active) extent.cover(s.point.vce, milliamperes(s.point.ic));
  }
  panel.x = plot::fittedAxis("VCE (V)", 0, extent.volts > 0 ? extent.volts : 1);
  panel.y = plot::fittedAxis("IC (mA)", 0, extent.milliamps > 0 ? extent.milliamps : 1);
  bool outside = false;
  bool inside = false;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const Solution& s = rows[drawn[k]];
    // The colour follows the place among the drawn rows, not the swept value. A single row takes
    // 0, which avoids 0 ÷ 0.
    const double t = drawn.size() > 1 ? static_cast<double>(k) / static_cast<double>(drawn.size() - 1) : 0;
    const Colour staticColour = sweep ? blend(t) : kStaticColour;
    const Colour dynamicColour = sweep ? blend(t) : kDynamicColour;
    const Colour pointColour = sweep ? blend(t) : kPointColour;
    panel.series.push_back({{{0, milliamperes(s.point.ICSAT)}, {s.values.VCC, 0}}, staticColour, LineStyle::Solid, 1});
    const bool active = s.region == Region::Active;
    if (active) {
      panel.series.push_back({{{0, milliamperes(s.point.ic)}, {s.point.vce, 0}}, dynamicColour, LineStyle::Dashed, 1});
    }
    outside = outside || !active;
    inside = inside || active;
    const DataPoint q = biasPoint(s);
    // Counts from 1 in rows, as the first column of pointTable does, so a mark can be looked up in
    // the table.
    const std::string number = std::to_string(drawn[k] + 1);
    // Points that fall together (a sweep's saturated or cut-off end) share
    // one mark: "7-10".
    if (sweep && k > 0 && q.x == panel.marks.back().at.x && q.y == panel.marks.back().at.y) {
      std::string& label = panel.marks.back().label;
      // Cuts the label at the dash, if it has one, and puts on the newest number: "7" becomes
      // "7–8", then "7–9". Only the previous mark is compared, and the first iteration always adds
      // one, so back() is valid. Exact equality suffices, since rows with the same supply and
      // resistors give identical saturated or cut-off points.
      label = label.substr(0, label.find("–")) + "–" + number;
      continue;
    }
    std::string label = sweep ? number : pointLabel(s);
    if (!sweep && !active) label += ": " + std::string(regionWord(w, s.region));
    panel.marks.push_back({q, active ? plot::MarkShape::Disc : plot::MarkShape::Ring, pointColour, label});
  }
  const Colour legendLine = sweep ? kNeutral : kStaticColour;
  panel.legend.push_back({std::string(w.staticLine), LegendKind::Line, legendLine, LineStyle::Solid});
  if (inside) {
    panel.legend.push_back(
        {std::string(w.dynamicLine), LegendKind::Line, sweep ? kNeutral : kDynamicColour, LineStyle::Dashed});
    panel.legend.push_back(
        {std::string(w.activePoint), LegendKind::Disc, sweep ? kNeutral : kPointColour, LineStyle::Solid});
  }
  if (outside) {
    panel.legend.push_back(
        {std::string(w.outsidePoint), LegendKind::Ring, sweep ? kNeutral : kPointColour, LineStyle::Solid});
  }
  return panel;
}

// The swept value at which the region changes between two rows, found by
// halving the stretch between them; the middle if a value between fails.
double regionBoundary(const Solution& a, const Solution& b, const SweepSpec& sweep) {
  // low is the end on a's side, not the smaller number, so a falling sweep works too. Throughout,
  // low stays in a's region and high outside it.
  double low = a.values.*(sweep.input->field);
  double high = b.values.*(sweep.input->field);
  CircuitValues values = a.values;
  // Forty halvings shrink a stretch of 1000 to about 10^-9, well below the spacing of Singles near
  // that size. That is also why the plain mean serves at the end, even for a geometric sweep.
  for (int i = 0; i < 40; ++i) {
    const double middle = sweep.geometric ? std::sqrt(low * high) : (low + high) / 2;
    values.*(sweep.input->field) = static_cast<float>(middle);
    try {
      if (solveCircuit(values).region == a.region)
        low = middle;
      else
        high = middle;
    } catch (const StepFailure&) {
      return sweep.geometric ? std::sqrt(low * high) : (low + high) / 2;
    }
  }
  return (low + high) / 2;
}

// Where the region changes: after which row, at which swept value, and the
// circuit there.
struct RegionChange {
  std::size_t before;  // the last row of the old region
  double value;
  std::optional<Solution> at;
};

std::vector<RegionChange> regionChanges(const std::vector<Solution>& rows, const SweepSpec& sweep) {
  std::vector<RegionChange> changes;
  // Compares neighbours only, so the changes come out in row order; regionBands and quiescentPanel
  // rely on that.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].region == rows[i - 1].region) continue;
    RegionChange change{i - 1, regionBoundary(rows[i - 1], rows[i], sweep), std::nullopt};
    CircuitValues values = rows[i - 1].values;
    values.*(sweep.input->field) = static_cast<float>(change.value);
    try {
      change.at = solveCircuit(values);
    } catch (const StepFailure&) {
      // No point to draw there; the band still ends at the value.
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

std::vector<plot::Band> regionBands(const std::vector<Solution>& rows, const std::vector<RegionChange>& changes,
                                    const SweepSpec& sweep, const PictureWords& w) {
  std::vector<plot::Band> bands;
  double start = sweep.from;
  std::size_t first = 0;
  // n changes make n + 1 stretches, hence the <=. Each takes the region of its first row, so rows
  // must not be empty. With cut-off in rows 0–1, active in 2–3 and saturation in 4, first runs 0,
  // 2, 4 and two bands result: from the sweep's start to the first change, and from the second
  // change to its end.
  for (std::size_t k = 0; k <= changes.size(); ++k) {
    const double end = k < changes.size() ? changes[k].value : sweep.to;
    const Region region = rows[first].region;
    if (region != Region::Active) {
      bands.push_back({true, start, end, region == Region::Saturation ? kSaturationShade : kCutOffShade,
                       std::string(regionWord(w, region))});
    }
    if (k < changes.size()) first = changes[k].before + 1;
    start = end;
  }
  return bands;
}

plot::Axis sweptAxis(const SweepSpec& sweep) {
  const std::string unit = sweep.input->unit.empty() ? "" : " (" + std::string(unitSymbol(sweep.input->unit)) + ")";
  const std::string title = std::string(sweep.input->name) + unit;
  const double low = std::min(sweep.from, sweep.to), high = std::max(sweep.from, sweep.to);
  if (sweep.geometric && low > 0) return plot::logarithmicAxis(title, low, high);
  if (sweep.geometric) return plot::logarithmicAxis(title, -high, -low);
  // Equal ends would make an axis of no width, so fittedAxis chooses the range.
  if (low == high) return plot::fittedAxis(title, low, high);
  // The swept stretch exactly, the ticks on its 1-2-5 steps inside it.
  return {title, low, high, false};
}

plot::Panel quiescentPanel(const std::vector<Solution>& rows, const std::vector<RegionChange>& changes,
                           const SweepSpec& sweep, bool current, const PictureWords& w) {
  plot::Panel panel;
  panel.title = std::string(current ? w.quiescentCurrents : w.quiescentVoltages);
  panel.x = sweptAxis(sweep);
  plot::Series series{{}, current ? kStaticColour : kDynamicColour, LineStyle::Solid, 1};
  // Starting both at 0 keeps zero on the vertical axis.
  double low = 0, high = 0;
  const auto add = [&](const Solution& s, double x) {
    const DataPoint q = biasPoint(s);
    const double y = current ? q.y : q.x;
    low = std::min(low, y);
    high = std::max(high, y);
    series.points.push_back({x, y});
  };
  std::size_t next = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    add(rows[i], rows[i].values.*(sweep.input->field));
    // The curve bends where the region changes, not at the next row.
    if (next < changes.size() && changes[next].before == i) {
      if (changes[next].at) add(*changes[next].at, changes[next].value);
      // Moves on even when there is no point to add; otherwise this change would block all later
      // ones, whose rows never match it.
      ++next;
    }
  }
  // A curve that is zero throughout, such as the current of a sweep wholly in cut-off, still gets
  // an axis of height 1.
  panel.y = plot::fittedAxis(current ? "ICQ (mA)" : "VCEQ (V)", low, high > low ? high : low + 1, 6);
  panel.series.push_back(std::move(series));
  panel.bands = regionBands(rows, changes, sweep, w);
  return panel;
}

std::vector<plot::TableRow> pointTable(const std::vector<Solution>& rows, const std::vector<std::size_t>& drawn,
                                       const SweepSpec& sweep, const PictureWords& w) {
  const std::string unit = sweep.input->unit.empty() ? "" : " (" + std::string(unitSymbol(sweep.input->unit)) + ")";
  std::vector<plot::TableRow> table = {
      {std::string(w.point), std::string(sweep.input->name) + unit, "VCE (V)", "IC (mA)", std::string(w.region)}};
  for (const std::size_t i : drawn) {
    const Solution& s = rows[i];
    const DataPoint q = biasPoint(s);
    table.push_back({std::to_string(i + 1), shortText(s.values.*(sweep.input->field)),
                     shortText(static_cast<float>(q.x)), shortText(static_cast<float>(q.y)),
                     std::string(regionWord(w, s.region))});
  }
  return table;
}

}  // namespace

// The stride is count ÷ 2000 rounded up, or 1 for short sweeps. A count of 5000 gives 3, which
// keeps rows 0, 3, ... 4998 and then the last, 4999: 1668 in all.
PictureRows::PictureRows(const std::uint64_t count)
    : count_(count), stride_(count > kKeptRows ? (count + kKeptRows - 1) / kKeptRows : 1) {
  rows_.reserve(static_cast<std::size_t>(std::min(count, kKeptRows + 1)));
}

void PictureRows::add(const Solution& row) {
  const std::uint64_t index = seen_++;
  // The last row is known only by count_, so add must be called once per row, in order, and as
  // many times as the count given to the constructor; with fewer calls the sweep's end may be
  // missing.
  if (index % stride_ == 0 || index + 1 == count_) rows_.push_back(row);
}

DataPoint biasPoint(const Solution& s) {
  switch (s.region) {
    case Region::Saturation:
      // In saturation the point comes from the collector loop, with the fixed saturation voltage
      // taken off the supply, since ICQ and VCEQ describe the active region. The arithmetic is
      // widened to double before subtracting.
      return {kSaturationVoltage, milliamperes((static_cast<double>(s.values.VCC) - kSaturationVoltage) /
                                               (static_cast<double>(s.values.RC) + s.values.RE))};
    case Region::CutOff:
      return {s.values.VCC, 0};
    case Region::Active:
      break;
  }
  return {s.point.VCEQ, milliamperes(s.point.ICQ)};
}

plot::Figure loadLineFigure(const std::vector<Solution>& rows, const SweepSpec* sweep, const Language language) {
  const PictureWords& w = pictureWords(language);
  plot::Figure figure;
  if (rows.empty()) return figure;
  const std::vector<std::size_t> drawn = drawnRows(rows.size());
  plot::Panel lines = loadLinePanel(rows, drawn, sweep != nullptr, w);
  if (sweep == nullptr) {
    figure.title = std::string(w.loadLines);
    figure.subtitle = circuitLine(rows[0].values, nullptr);
    figure.rows.push_back({1, {std::move(lines)}});
    return figure;
  }
  // The count comes from the sweep, not from rows.size(), which is smaller once rows have been
  // thinned.
  figure.title = sweepTitle(*sweep, w, sweep->steps);
  figure.subtitle = circuitLine(rows[0].values, sweep->input) + "; " + std::string(w.firstToLast);
  // The table must be set before lines is moved into the figure.
  lines.table = pointTable(rows, drawn, *sweep, w);
  figure.rows.push_back({1.45, {std::move(lines)}});
  // Worked out once for both lower panels, from all the rows rather than the drawn ones. Each
  // change can cost up to 41 solutions of the circuit.
  const std::vector<RegionChange> changes = regionChanges(rows, *sweep);
  figure.rows.push_back(
      {1, {quiescentPanel(rows, changes, *sweep, true, w), quiescentPanel(rows, changes, *sweep, false, w)}});
  return figure;
}

}  // namespace sarvelina::solve
