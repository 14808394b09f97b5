// JSON: every figure is {"value": NUMBER, "text": "..."}, the number the
// shortest that reads back to the same Single, the text as the page prints
// it. A sweep's rows are written into the "rows" array one by one.
#include <array>
#include <charconv>
#include <cstdio>
#include <string>

#include "solve/report.h"
#include "solve/shortest_number.h"

namespace sarvelina::solve {

namespace {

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

// The shortest digits that read back to the same Single (a JSON reader
// reads a double; rounded to a Single it is the value again).
struct JsonNumber {
  std::array<char, 32> digits{};
  std::size_t length = 0;
  operator std::string_view() const { return {digits.data(), length}; }  // NOLINT(google-explicit-constructor)
};

JsonNumber jsonNumber(float value) {
  JsonNumber number;
  const std::string text = shortestNumber(value);
  number.length = text.copy(number.digits.data(), number.digits.size());
  return number;
}

std::string figureFields(float value) {
  return "\"value\":" + std::string(std::string_view(jsonNumber(value))) + ",\"text\":" + jsonString(pageText(value));
}

std::string figure(float value) { return "{" + figureFields(value) + "}"; }

std::string swingObject(const std::optional<Swing>& swing) {
  if (!swing) return "null";
  return "{" + figureFields(swing->value) + ",\"limit\":" + jsonString(limitName(swing->limit)) + "}";
}

std::string regionObject(Region region) {
  return "{\"name\":" + jsonString(regionName(region)) + ",\"threshold\":" + figure(kSaturationVoltage) + "}";
}

class JsonReport : public Report {
 public:
  explicit JsonReport(OutputSink& out) : out_(out) {}

  void solution(const Solution& s) override {
    body(s);
    out_ << "}\n";
  }

  void sweepStart(const SweepSpec&, const Solution& first) override {
    body(first);
    out_ << ",\n\"rows\":[";
  }

  // Written straight into the output: a sweep can have millions of rows.
  void sweepRow(const SweepSpec& sweep, const Solution& s) override {
    const OperatingPoint& p = s.point;
    out_ << (firstRow_ ? "\n{\"" : ",\n{\"") << sweep.input->name << "\":";
    firstRow_ = false;
    writeFigure(s.values.*(sweep.input->field));
    out_ << ",\"ICQ\":";
    writeFigure(p.ICQ);
    out_ << ",\"VCEQ\":";
    writeFigure(p.VCEQ);
    out_ << ",\"vce\":";
    writeFigure(p.vce);
    out_ << ",\"ic\":";
    writeFigure(p.ic);
    out_ << ",\"region\":\"" << regionName(s.region) << "\",\"swing\":";
    if (s.swing) {
      out_ << "{\"value\":" << jsonNumber(s.swing->value) << ",\"text\":\"" << pageText(s.swing->value)
           << "\",\"limit\":\"" << limitName(s.swing->limit) << "\"}}";
    } else {
      out_ << "null}";
    }
  }

  void sweepEnd() override { out_ << "\n]}\n"; }

 private:
  // Everything but the closing brace.
  void body(const Solution& s) {
    out_ << "{\"values\":{";
    bool first = true;
    for (const CircuitInput& input : circuitInputs()) {
      out_ << (first ? "\n" : ",\n") << jsonString(input.name) << ":" << figure(s.values.*(input.field));
      first = false;
    }
    out_ << "},\n\"steps\":[";
    first = true;
    for (const DerivationStep& step : derivation(s)) {
      out_ << (first ? "\n" : ",\n") << "{\"name\":" << jsonString(step.name)
           << ",\"formula\":" << jsonString(step.formula) << ",\"substituted\":" << jsonString(step.substituted)
           << "," << figureFields(step.value) << "}";
      first = false;
    }
    out_ << "],\n\"region\":" << regionObject(s.region) << ",\n\"swing\":" << swingObject(s.swing);
  }

  // A figure's text is digits, a point, a sign, a blank or an E: nothing
  // that JSON escapes.
  void writeFigure(float value) {
    out_ << "{\"value\":" << jsonNumber(value) << ",\"text\":\"" << pageText(value) << "\"}";
  }

  OutputSink& out_;
  bool firstRow_ = true;
};

}  // namespace

std::unique_ptr<Report> makeJsonReport(OutputSink& out) { return std::make_unique<JsonReport>(out); }

}  // namespace sarvelina::solve
