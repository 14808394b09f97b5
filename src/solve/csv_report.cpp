// CSV (RFC 4180): a header row, then one row per quantity, or one row per
// sweep value. Figures are the page's texts without their blanks; region
// and limit keep the English names of the JSON form.
#include <string>

#include "solve/report.h"

namespace sarvelina::solve {

namespace {

// Quotes are added just where a comma, quote or line break calls for them, and inner quotes are
// doubled: a,"b" becomes "a,""b""".
std::string field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

constexpr std::string_view kLineEnd = "\r\n";

class CsvReport : public Report {
 public:
  explicit CsvReport(OutputSink& out) : out_(out) {}

  void solution(const Solution& s) override {
    out_ << "name,formula,substituted,value" << kLineEnd;
    for (const CircuitInput& input : circuitInputs()) {
      // The empty formula and substituted columns keep the row at the header's four.
      out_ << field(input.name) << ",,," << shortText(s.values.*(input.field)) << kLineEnd;
    }
    for (const DerivationStep& step : derivation(s)) {
      out_ << field(step.name) << ',' << field(step.formula) << ',' << field(step.substituted) << ','
           << shortText(step.value) << kLineEnd;
    }
    out_ << "region,,," << regionName(s.region) << kLineEnd;
    out_ << "threshold,,," << shortText(kSaturationVoltage) << kLineEnd;
    if (s.swing) {
      // The limit goes in the formula column; without a swing the row stays, with its value empty.
      out_ << "swing," << limitName(s.swing->limit) << ",," << shortText(s.swing->value) << kLineEnd;
    } else {
      out_ << "swing,,," << kLineEnd;
    }
  }

  void sweepStart(const SweepSpec& sweep, const Solution&) override {
    out_ << field(sweep.input->name) << ",ICQ,VCEQ,vce,ic,region,swing,limit" << kLineEnd;
  }

  void sweepRow(const SweepSpec& sweep, const Solution& s) override {
    const OperatingPoint& p = s.point;
    // This order must match the header written by sweepStart.
    for (const float value : {s.values.*(sweep.input->field), p.ICQ, p.VCEQ, p.vce, p.ic}) {
      out_ << shortText(value) << ',';
    }
    out_ << regionName(s.region) << ',';
    // Five commas from the loop, one after the region and one here make eight columns, so a row
    // without a swing ends in two empty ones.
    if (s.swing) out_ << shortText(s.swing->value) << ',' << limitName(s.swing->limit);
    else out_ << ',';
    out_ << kLineEnd;
  }

  // CSV has nothing to close, but the last rows may still be waiting in the sink for its flush.
  void sweepEnd() override {}

 private:
  OutputSink& out_;
};

}  // namespace

std::unique_ptr<Report> makeCsvReport(OutputSink& out) { return std::make_unique<CsvReport>(out); }

}  // namespace sarvelina::solve
