// JSON, laid out in docs/solve-schema.json: every figure is {"value":
// NUMBER, "text": "...", "unit": "..."}, the number the shortest that reads
// back to the same Single (or double, for the lesson's figures), the text
// as the page prints it; a figure that cannot be had has a null value and
// says why. A sweep's rows are written into the "rows" array one by one,
// and a failure ends the document with an "error" member.
#include <cmath>
#include <cstdio>
#include <string>

#include "solve/lesson_steps.h"
#include "solve/report.h"
#include "solve/shortest_number.h"

namespace sarvelina::solve {

namespace {

// The layout's version: 2 added the lesson, units and the sweep object.
constexpr int kSchema = 2;

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The shortest digits that read back to the same number (a JSON reader
// reads a double; rounded to a Single it is the page's value again).
template <typename Number>
std::string jsonNumber(Number value) {
  return shortestNumber(value);
}

std::string figure(float value, std::string_view unit) {
  return "{\"value\":" + jsonNumber(value) + ",\"text\":" + jsonString(pageText(value)) +
         ",\"unit\":" + jsonString(unit) + "}";
}

// A new figure: its text is the page's for the Single it rounds to, and a
// value beyond the Single range is left undefined rather than "INF".
std::string figure(const Figure& f, std::string_view unit, std::string_view extra = {}) {
  const bool fits = f.defined && std::isfinite(static_cast<float>(f.value));
  std::string out = "{\"value\":";
  if (fits) {
    out += jsonNumber(f.value) + ",\"text\":" + jsonString(lessonText(f.value));
  } else {
    out += "null,\"text\":null";
  }
  out += ",\"unit\":" + jsonString(unit);
  if (!fits) out += ",\"undefined\":" + jsonString(f.defined ? "Overflow" : f.undefinedBecause);
  return out + std::string(extra) + "}";
}

std::string_view boolean(bool value) { return value ? "true" : "false"; }

class JsonReport : public Report {
 public:
  explicit JsonReport(OutputSink& out) : out_(out) {}

  void solution(const Stage& stage) override {
    out_ << "{\"schema\":" << std::to_string(kSchema) << ",\n\"options\":" << options(stage.lesson.options) << ",\n";
    values(stage.page.values);
    out_ << ",\n\"steps\":[";
    bool first = true;
    for (const DerivationStep& step : derivation(stage.page)) {
      out_ << (first ? "\n" : ",\n") << "{\"name\":" << jsonString(step.name)
           << ",\"formula\":" << jsonString(step.formula) << ",\"substituted\":" << jsonString(step.substituted) << ","
           << figureFields(step.value, step.unit) << "}";
      first = false;
    }
    out_ << "],\n";
    figures(stage, true);
    out_ << "}\n";
  }

  void sweepStart(const SweepSpec& sweep, const CircuitValues& circuit, const LessonOptions& lesson) override {
    out_ << "{\"schema\":" << std::to_string(kSchema) << ",\n\"sweep\":{\"name\":" << jsonString(sweep.input->name)
         << ",\"unit\":" << jsonString(sweep.input->unit) << ",\"from\":" << figure(sweep.from, sweep.input->unit)
         << ",\"to\":" << figure(sweep.to, sweep.input->unit) << ",\"count\":" << std::to_string(sweep.steps)
         << ",\"scale\":" << (sweep.geometric ? "\"geometric\"" : "\"linear\"") << "},\n\"options\":" << options(lesson)
         << ",\n";
    values(circuit);
    out_ << ",\n\"rows\":[";
  }

  // Written straight into the output: a sweep can have millions of rows.
  void sweepRow(const SweepSpec& sweep, std::uint64_t index, const Stage& stage) override {
    out_ << (firstRow_ ? "\n{\"index\":" : ",\n{\"index\":") << std::to_string(index)
         << ",\"swept\":" << figure(stage.page.values.*(sweep.input->field), sweep.input->unit) << ",";
    firstRow_ = false;
    figures(stage, false);
    out_ << "}";
  }

  void sweepEnd() override { out_ << "\n]}\n"; }

  void failure(const StepFailure& failure, const std::optional<FailedRow>& row) override {
    if (!row) {
      out_ << "{\"schema\":" << std::to_string(kSchema) << ",\n";
    } else {
      out_ << "\n],\n";
    }
    out_ << "\"error\":{\"step\":" << jsonString(failure.step()) << ",\"message\":" << jsonString(failure.message());
    if (row) out_ << ",\"row\":" << std::to_string(row->index) << ",\"value\":" << jsonNumber(row->value);
    out_ << "}}\n";
  }

 private:
  static std::string figureFields(float value, std::string_view unit) {
    const std::string whole = figure(value, unit);
    return whole.substr(1, whole.size() - 2);
  }

  static std::string options(const LessonOptions& o) {
    return "{\"vt\":" + figure(Figure::of(o.vtMillivolts), "mV") + ",\"rs\":" + figure(Figure::of(o.rs), "Ohms") +
           ",\"ce\":" + (o.ceMicrofarads ? figure(Figure::of(*o.ceMicrofarads), "uf") : std::string("null")) +
           ",\"beta_min\":" + (o.betaMin ? figure(Figure::of(*o.betaMin), "") : std::string("null")) +
           ",\"beta_max\":" + (o.betaMax ? figure(Figure::of(*o.betaMax), "") : std::string("null")) +
           ",\"no_load\":" + std::string(boolean(o.noLoad)) + "}";
  }

  void values(const CircuitValues& circuit) {
    out_ << "\"values\":{";
    bool first = true;
    for (const CircuitInput& input : circuitInputs()) {
      out_ << (first ? "\n" : ",\n") << jsonString(input.name) << ":" << figure(circuit.*(input.field), input.unit);
      first = false;
    }
    out_ << "}";
  }

  // The page's figures, the region and swing, and the lesson's: the same
  // members for one circuit and for every row of a sweep. With `formulas`
  // the lesson's figures carry their formula and numbers too.
  void figures(const Stage& stage, bool formulas) {
    const Solution& s = stage.page;
    const Lesson& l = stage.lesson;
    out_ << "\"page\":{";
    bool first = true;
    for (const DerivationStep& step : derivation(s)) {
      out_ << (first ? "" : ",") << jsonString(step.name) << ":" << figure(step.value, step.unit);
      first = false;
    }
    out_ << "},\n\"physical\":{\"holds\":" << boolean(l.physical()) << ",\"problems\":[";
    for (std::size_t i = 0; i < l.nonPhysical.size(); ++i) out_ << (i ? "," : "") << jsonString(l.nonPhysical[i]);
    out_ << "]},\n\"region\":";
    if (l.physical()) {
      out_ << "{\"name\":" << jsonString(regionName(s.region)) << ",\"threshold\":" << figure(kSaturationVoltage, "V")
           << ",\"page_figures_hold\":" << boolean(l.bias.pageFiguresHold) << "}";
    } else {
      out_ << "null";
    }
    out_ << ",\n\"swing\":";
    if (s.swing && l.physical()) {
      out_ << "{" << figureFields(s.swing->value, "V") << ",\"limit\":" << jsonString(limitName(s.swing->limit))
           << ",\"saturation_side\":" << figure(s.swing->headroom, "V")
           << ",\"cutoff_side\":" << figure(s.swing->tail, "V") << "}";
    } else {
      out_ << "null";
    }
    lessonMembers(stage, formulas);
  }

  void lessonMembers(const Stage& stage, bool formulas) {
    const Lesson& l = stage.lesson;
    std::string_view group;
    for (const LessonFigure& f : lessonFigures(l)) {
      if (f.group != group) {
        out_ << (group.empty() ? "" : "}") << ",\n" << jsonString(f.group) << ":{";
        group = f.group;
        groupExtras(l, group);
      } else {
        out_ << ",";
      }
      out_ << jsonString(f.key) << ":" << figure(f.value, f.unit, formulas ? formulaOf(stage, f) : std::string());
    }
    out_ << "}";
  }

  // The few members of a group that are not figures, first in the group.
  void groupExtras(const Lesson& l, std::string_view group) {
    const auto clipping = [&](const Clipping& c) {
      out_ << "\"clips\":" << (c.output ? std::string(boolean(c.clips)) : "null")
           << ",\"first_side\":" << (c.output ? jsonString(clipSideName(c.first)) : "null") << ",";
    };
    if (group == "bypassed") clipping(l.clipping);
    if (group == "unbypassed") clipping(l.clippingUnbypassed);
    if (group == "beta") {
      const auto region = [&](const BetaPoint& p) { return p.ICQ ? jsonString(regionName(p.region)) : "null"; };
      out_ << "\"stiff\":" << (l.beta ? std::string(boolean(l.beta->stiff)) : "null")
           << ",\"region_min\":" << (l.beta ? region(l.beta->min) : "null")
           << ",\"region_nominal\":" << (l.beta ? region(l.beta->nominal) : "null")
           << ",\"region_max\":" << (l.beta ? region(l.beta->max) : "null") << ",";
    }
  }

  // ,"formula":...,"substituted":... of the figure's step, where it has one.
  static std::string formulaOf(const Stage& stage, const LessonFigure& f) {
    for (const LessonGroupName& g : lessonGroups()) {
      if (g.key != f.group) continue;
      for (const LessonStep& step : lessonSteps(stage, g.group)) {
        if (step.key != f.key) continue;
        std::string out = ",\"formula\":" + jsonString(step.formula);
        if (step.value) out += ",\"substituted\":" + jsonString(step.substituted);
        return out;
      }
    }
    return {};
  }

  OutputSink& out_;
  bool firstRow_ = true;
};

}  // namespace

std::unique_ptr<Report> makeJsonReport(OutputSink& out) { return std::make_unique<JsonReport>(out); }

}  // namespace sarvelina::solve
