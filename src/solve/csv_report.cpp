// CSV (RFC 4180): a header row, then one row per quantity, or one row per
// sweep value with every figure in a column of its own, the same columns
// whatever the region. Figures are the page's texts without their blanks,
// an undefined one an empty field; region, limit and side keep the English
// names of the JSON form. A unit stands beside each figure: in its own
// column for one circuit, in the column's name for a sweep ("ICQ (A)").
#include <string>

#include "solve/lesson_steps.h"
#include "solve/report.h"

namespace sarvelina::solve {

namespace {

// Quotes only when needed, doubling inner quotes: R1,"x" becomes "R1,""x""". Empty text stays an
// empty field.
std::string field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string figureText(const Figure& f) { return f ? lessonText(f.value) : std::string(); }

// Escaping comes after the unit is joined on, so a comma in either part quotes the whole heading.
std::string heading(std::string_view name, std::string_view unit) {
  return field(unit.empty() ? std::string(name) : std::string(name) + " (" + std::string(unit) + ")");
}

constexpr std::string_view kLineEnd = "\r\n";

// Writes straight to the sink as each call arrives. The sink is held by reference and must outlive
// the report.
class CsvReport : public Report {
 public:
  explicit CsvReport(OutputSink& out) : out_(out) {}

  // Every row has five fields, so a row without a formula, substitution or unit still writes its
  // commas; input rows, for example, come out as R1,,,value,Ohms.
  void solution(const Stage& stage) override {
    const Solution& s = stage.page;
    const Lesson& l = stage.lesson;
    out_ << "name,formula,substituted,value,unit" << kLineEnd;
    for (const CircuitInput& input : circuitInputs()) {
      out_ << field(input.name) << ",,," << shortText(s.values.*(input.field)) << ',' << field(input.unit) << kLineEnd;
    }
    for (const DerivationStep& step : derivation(s)) {
      out_ << field(step.name) << ',' << field(step.formula) << ',' << field(step.substituted) << ','
           << shortText(step.value) << ',' << field(step.unit) << kLineEnd;
    }
    std::string problems;
    for (const std::string& problem : l.nonPhysical) problems += (problems.empty() ? "" : "; ") + problem;
    // The problems, joined with semicolons, go in the formula column.
    out_ << "physical," << field(problems) << ",," << (l.physical() ? "yes" : "no") << ',' << kLineEnd;
    // A circuit that is not physical ends here, without the later rows; a sweep row keeps those
    // columns instead and leaves region, swing and limit empty.
    if (!l.physical()) return;
    out_ << "region,,," << regionName(s.region) << ',' << kLineEnd;
    out_ << "threshold,,," << shortText(kSaturationVoltage) << ",V" << kLineEnd;
    if (s.swing) {
      // The limit's name takes the formula column, beside the swing's value.
      out_ << "swing," << limitName(s.swing->limit) << ",," << shortText(s.swing->value) << ",V" << kLineEnd;
    } else {
      out_ << "swing,,,," << kLineEnd;
    }
    for (const LessonGroupName& group : lessonGroups()) {
      for (const LessonStep& step : lessonSteps(stage, group.group)) {
        out_ << field(std::string(group.key) + "." + std::string(step.key)) << ',' << field(step.formula) << ','
             << field(step.substituted) << ',' << figureText(step.value) << ',' << field(step.unit) << kLineEnd;
      }
    }
    // This tests the lesson's bias region, while the region row above prints the page's.
    if (l.bias.region == Region::Active) {
      out_ << "bypassed.clips,,," << (l.clipping.clips ? "yes" : "no") << ',' << kLineEnd;
      out_ << "bypassed.first_side,,," << clipSideName(l.clipping.first) << ',' << kLineEnd;
      out_ << "unbypassed.clips,,," << (l.clippingUnbypassed.clips ? "yes" : "no") << ',' << kLineEnd;
      out_ << "unbypassed.first_side,,," << clipSideName(l.clippingUnbypassed.first) << ',' << kLineEnd;
    }
    for (const LessonFigure& f : lessonFigures(l)) {
      if (f.group == "beta")
        out_ << "beta." << f.key << ",,," << figureText(f.value) << ',' << field(f.unit) << kLineEnd;
    }
    if (l.beta) out_ << "beta.stiff,RTH ≤ .1 × β(min) × RE,," << (l.beta->stiff ? "yes" : "no") << ',' << kLineEnd;
  }

  // Headings come from a default Solution and Lesson, the rows from real ones. That works only
  // while derivation and lessonFigures give the same entries in the same order whatever the
  // values; a new column must be added at the same place in sweepRow.
  void sweepStart(const SweepSpec& sweep, const CircuitValues&, const LessonOptions&) override {
    out_ << "row,swept," << heading("value", sweep.input->unit);
    for (const DerivationStep& step : derivation(Solution{})) out_ << ',' << heading(step.name, step.unit);
    out_ << ",physical,region,swing (V),limit";
    for (const LessonFigure& f : lessonFigures(Lesson{})) {
      out_ << ',' << heading(std::string(f.group) + "." + std::string(f.key), f.unit);
    }
    out_ << ",bypassed.clips,bypassed.first_side,unbypassed.clips,unbypassed.first_side,beta.stiff" << kLineEnd;
  }

  void sweepRow(const SweepSpec& sweep, std::uint64_t index, const Stage& stage) override {
    const Solution& s = stage.page;
    const Lesson& l = stage.lesson;
    out_ << std::to_string(index) << ',' << sweep.input->name << ',' << shortText(s.values.*(sweep.input->field));
    for (const DerivationStep& step : derivation(s)) out_ << ',' << shortText(step.value);
    // Ends with a comma, so the swing field is already open when the next branch starts.
    out_ << ',' << (l.physical() ? "yes" : "no") << ',' << (l.physical() ? regionName(s.region) : "") << ',';
    // The pair is written or left empty together: without a swing, the single comma in the else
    // branch closes an empty swing field and opens an empty limit.
    if (s.swing && l.physical())
      out_ << shortText(s.swing->value) << ',' << limitName(s.swing->limit);
    else
      out_ << ',';
    for (const LessonFigure& f : lessonFigures(l)) out_ << ',' << figureText(f.value);
    const bool active = l.physical() && l.bias.region == Region::Active;
    // Bypassed first, as in the header. Each stage fills two columns, so the fallback writes two
    // commas; it also applies when an active stage has no output value.
    for (const Clipping* c : {&l.clipping, &l.clippingUnbypassed}) {
      if (active && c->output)
        out_ << ',' << (c->clips ? "yes" : "no") << ',' << clipSideName(c->first);
      else
        out_ << ",,";
    }
    // Three outcomes: yes, no, or empty when the lesson has no beta part.
    out_ << ',' << (l.beta ? (l.beta->stiff ? "yes" : "no") : "") << kLineEnd;
  }

  // Each row already ended its own line, so nothing is left to close.
  void sweepEnd() override {}

  // A failure adds nothing to the CSV; the rows written before it stand.
  void failure(const StepFailure&, const std::optional<FailedRow>&) override {}

 private:
  OutputSink& out_;
};

}  // namespace

std::unique_ptr<Report> makeCsvReport(OutputSink& out) { return std::make_unique<CsvReport>(out); }

}  // namespace sarvelina::solve
