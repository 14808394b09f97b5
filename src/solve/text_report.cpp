// The derivation as a student reads it: the values, each step as its
// formula, with the numbers put in and with its result, then the region and
// the swing. A sweep is a table, one row per value.
#include <string>

#include "solve/report.h"

namespace sarvelina::solve {

namespace {

struct Words {
  std::string_view circuit;
  std::string_view operatingPoint;
  std::string_view region;
  std::string_view active, saturation, cutOff;
  std::string_view swing;
  std::string_view limitedBy;
  std::string_view noSwing;
  std::string_view sweepOf, from, to, in, steps, linear, geometric;
  std::string_view regionColumn, swingColumn, limitColumn;
};

// clang-format off
constexpr Words kSpanish = {
    "Circuito", "Punto de operación", "Región de operación", "activa", "saturación", "corte",
    "Excursión simétrica máxima sin distorsión", "limitada por", "ninguna fuera de la región activa",
    "Barrido de", "desde", "hasta", "en", "pasos", "lineal", "geométrico",
    "región", "excursión", "límite",
};
constexpr Words kEnglish = {
    "Circuit", "Operating point", "Operating region", "active", "saturation", "cut-off",
    "Largest undistorted symmetric output swing", "limited by", "none outside the active region",
    "Sweep of", "from", "to", "in", "steps", "linear", "geometric",
    "region", "swing", "limit",
};
// clang-format on

// The saturation threshold by the number rule, with its unit: ".2 V".
const std::string kThreshold = shortText(kSaturationVoltage) + " V";

const std::string kHeadroomLimit = "VCEQ − " + kThreshold;
const std::string kTailLimit = "ICQ × rd";

const std::string& limitText(SwingLimit limit) { return limit == SwingLimit::VCEQ ? kHeadroomLimit : kTailLimit; }

// A figure and its unit word, "1.090909 V"; no unit, no blank.
std::string withUnit(float value, std::string_view unit) {
  std::string text = shortText(value);
  if (!unit.empty()) text += " " + std::string(unit);
  return text;
}

// Pads to a column's width, counting UTF-8 characters, not bytes.
void writePadded(OutputSink& out, std::string_view text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  out << text;
  constexpr std::string_view kBlanks = "                                ";
  if (characters < width) out << kBlanks.substr(0, width - characters);
}

constexpr std::size_t kColumn = 15;

class TextReport : public Report {
 public:
  TextReport(OutputSink& out, const Words& words) : out_(out), w_(words) {}

  void solution(const Solution& s) override {
    out_ << w_.circuit << '\n';
    for (const CircuitInput& input : circuitInputs()) {
      out_ << "  ";
      writePadded(out_, input.name, 6);
      out_ << "= " << withUnit(s.values.*(input.field), input.unit) << '\n';
    }
    out_ << '\n' << w_.operatingPoint << " (VBE = " << withUnit(s.values.VBE, "V") << ")\n";
    for (const DerivationStep& step : derivation(s)) {
      out_ << "  ";
      writePadded(out_, step.name, 6);
      out_ << "= " << step.formula << " = " << step.substituted << " = "
           << withUnit(step.value, step.unit) << '\n';
    }
    out_ << '\n' << w_.region << ": " << regionText(s) << '\n';
    out_ << w_.swing << ": ";
    if (s.swing) {
      out_ << withUnit(s.swing->value, "V") << ", " << w_.limitedBy << ' ' << limitText(s.swing->limit)
           << "\n  (VCEQ − " << kThreshold << " = " << withUnit(s.swing->headroom, "V") << "; ICQ × rd = " << withUnit(s.swing->tail, "V")
           << ")\n";
    } else {
      out_ << w_.noSwing << '\n';
    }
  }

  void sweepStart(const SweepSpec& sweep, const Solution&) override {
    out_ << w_.sweepOf << ' ' << sweep.input->name << ' ' << w_.from << ' ' << withUnit(sweep.from, sweep.input->unit)
         << ' ' << w_.to << ' ' << withUnit(sweep.to, sweep.input->unit) << ' ' << w_.in << ' '
         << std::to_string(sweep.steps) << ' ' << w_.steps << " (" << (sweep.geometric ? w_.geometric : w_.linear)
         << ")\n\n";
    for (const std::string_view heading :
         {sweep.input->name, std::string_view("ICQ"), std::string_view("VCEQ"), std::string_view("vce"),
          std::string_view("ic"), w_.regionColumn, w_.swingColumn}) {
      writePadded(out_, heading, kColumn);
    }
    out_ << w_.limitColumn << '\n';
  }

  void sweepRow(const SweepSpec& sweep, const Solution& s) override {
    const OperatingPoint& p = s.point;
    for (const float value : {s.values.*(sweep.input->field), p.ICQ, p.VCEQ, p.vce, p.ic}) {
      writePadded(out_, shortText(value), kColumn);
    }
    writePadded(out_, regionWord(s.region), kColumn);
    if (s.swing) {
      writePadded(out_, shortText(s.swing->value), kColumn);
      out_ << limitText(s.swing->limit);
    } else {
      out_ << '-';
    }
    out_ << '\n';
  }

  void sweepEnd() override {}

 private:
  std::string_view regionWord(Region region) const {
    switch (region) {
      case Region::Active:
        return w_.active;
      case Region::Saturation:
        return w_.saturation;
      case Region::CutOff:
        return w_.cutOff;
    }
    return w_.active;
  }

  std::string regionText(const Solution& s) const {
    std::string text(regionWord(s.region));
    switch (s.region) {
      case Region::CutOff:
        return text + " (ICQ = " + withUnit(s.point.ICQ, "A") + " ≤ 0)";
      case Region::Saturation:
        return text + " (VCEQ = " + withUnit(s.point.VCEQ, "V") + " ≤ " + kThreshold + ")";
      case Region::Active:
        break;
    }
    return text + " (ICQ > 0, VCEQ = " + withUnit(s.point.VCEQ, "V") + " > " + kThreshold + ")";
  }

  OutputSink& out_;
  const Words& w_;
};

}  // namespace

std::unique_ptr<Report> makeTextReport(OutputSink& out, Language language) {
  return std::make_unique<TextReport>(out, language == Language::Spanish ? kSpanish : kEnglish);
}

}  // namespace sarvelina::solve
