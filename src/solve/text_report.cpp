// The derivation as a student reads it: the values, each step as its
// formula, with the numbers put in and with its result, then the region and
// the swing, then the lesson after the Q point: the node voltages, the small
// signal with RE bypassed and not, clipping, the low-frequency cut-offs and
// the β spread. A sweep is a table, one row per value.
#include <string>

#include "solve/lesson_steps.h"
#include "solve/report.h"

namespace sarvelina::solve {

namespace {

// The fixed wording in one language. Both tables below fill it by position and the members share
// one type, so a word added or moved here must go to the same place in both: a swapped pair still
// compiles and prints the wrong word.
struct Words {
  std::string_view circuit;
  std::string_view options;
  std::string_view idealCE;
  std::string_view noLoad;
  std::string_view operatingPoint;
  std::string_view region;
  std::string_view active, saturation, cutOff;
  std::string_view swing;
  std::string_view limitedBy;
  std::string_view noSwing;
  std::string_view notPhysical;
  std::string_view nothingDerived;
  std::string_view pageAssumesActive;
  std::string_view nothingOutsideActive;
  std::string_view biasActive, biasSaturation, biasCutOff;
  std::string_view smallSignal;
  std::string_view bypassed, unbypassed;
  std::string_view peak;
  std::string_view clipping, clipsAt, doesNotClipAt, firstSide, otherSide;
  std::string_view sideSaturation, sideCutOff;
  std::string_view low, lowNote, lowCENote;
  std::string_view undefined;
  std::string_view betaSpread, to;
  std::string_view icqChange, stiffRule, holds, doesNotHold;
  std::string_view sweepOf, from, until, values, linear, geometric;
  std::string_view regionColumn, swingColumn, limitColumn, clipsColumn, yes, no;
};

// clang-format off
constexpr Words kSpanish = {
    "Circuito", "Opciones", "ideal (RE desacoplado a toda frecuencia)", "sin carga: RL no interviene (rd = RC)",
    "Punto de operación", "Región de operación", "activa", "saturación", "corte",
    "Excursión simétrica máxima sin distorsión", "limitada por", "ninguna fuera de la región activa",
    "no es un circuito físico", "no se deriva nada de las cifras de la página: ni región, ni excursión, ni ganancia, ni frecuencias",
    "las cifras de la página suponen la región activa; el punto de polarización real es este",
    "sin excursión, ganancia ni recorte fuera de la región activa",
    "Tensiones y corrientes del punto de operación (el modelo de la página toma IE = IC)",
    "Punto de polarización real en saturación (VCE = VCE(sat), IC por la malla de colector, IE = IC)",
    "Punto de polarización real en corte (sin corrientes)",
    "Pequeña señal (modelo re)",
    "Con RE desacoplado (el circuito del esquema de alterna, el de la recta de carga dinámica)",
    "Con RE sin desacoplar (el circuito completo tal como está dibujado, sin condensador de emisor)",
    "vb y vo en mV de pico",
    "Recorte: la mayor excursión sin distorsión es el menor de los dos lados",
    "recorta con VS =", "no recorta con VS =", "recorta primero por", "el otro lado:",
    "saturación", "corte",
    "Respuesta en baja frecuencia", "C en uf; los polos de C1 y C2 no interactúan",
    "el polo de CE se toma como independiente de los de C1 y C2",
    "sin definir",
    "Dispersión de β", "a",
    "Cambio de ICQ", "Divisor firme", "se cumple", "no se cumple",
    "Barrido de", "desde", "hasta", "valores", "lineal", "geométrico",
    "región", "excursión", "límite", "recorta", "sí", "no",
};
// Same order as the Spanish table. "to" stands twice because Spanish uses two words, "a" inside a
// β range and "hasta" for the end of a sweep.
constexpr Words kEnglish = {
    "Circuit", "Options", "ideal (RE bypassed at every frequency)", "no load: RL takes no part (rd = RC)",
    "Operating point", "Operating region", "active", "saturation", "cut-off",
    "Largest undistorted symmetric output swing", "limited by", "none outside the active region",
    "not a physical circuit", "nothing is derived from the page's figures: no region, swing, gain or frequency",
    "the page's figures assume the active region; the real bias point is this one",
    "no swing, gain or clipping outside the active region",
    "Node voltages and currents of the operating point (the page's model takes IE = IC)",
    "Real bias point in saturation (VCE = VCE(sat), IC from the collector loop, IE = IC)",
    "Real bias point in cut-off (no currents)",
    "Small signal (re model)",
    "With RE bypassed (the AC-equivalent screen's circuit, the dynamic load line's)",
    "With RE unbypassed (the complete circuit as drawn, which has no emitter capacitor)",
    "vb and vo in mV peak",
    "Clipping: the largest undistorted swing is the smaller of the two sides",
    "clips at VS =", "does not clip at VS =", "clips first at", "the other side:",
    "saturation", "cut-off",
    "Low-frequency response", "C in uf; the poles of C1 and C2 do not interact",
    "the CE pole is taken as independent of those of C1 and C2",
    "undefined",
    "β spread", "to",
    "Change of ICQ", "Stiff divider", "holds", "does not hold",
    "Sweep of", "from", "to", "values", "linear", "geometric",
    "region", "swing", "limit", "clips", "yes", "no",
};
// clang-format on

// The saturation threshold by the number rule, with its unit: ".2 V".
const std::string kThreshold = shortText(kSaturationVoltage) + " V";

// Must stay below kThreshold: strings in one source file are initialised in the order they are
// defined.
const std::string kHeadroomLimit = "VCEQ − " + kThreshold;
const std::string kTailLimit = "ICQ × rd";

const std::string& limitText(SwingLimit limit) { return limit == SwingLimit::VCEQ ? kHeadroomLimit : kTailLimit; }

// A figure and its unit word, "1.090909 V"; no unit, no blank.
std::string withUnit(float value, std::string_view unit) {
  std::string text = shortText(value);
  if (!unit.empty()) text += " " + std::string(unit);
  return text;
}
// Narrows to float first, so the lesson's doubles follow the same number rule as the page's
// floats.
std::string withUnit(double value, std::string_view unit) { return withUnit(static_cast<float>(value), unit); }

// Pads to a column's width, counting UTF-8 characters, not bytes.
void writePadded(OutputSink& out, std::string_view text, std::size_t width) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "β" is the bytes CE B2: CE
  // counts, B2 does not, so a column of 15 gets 14 blanks after it.
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  out << text;
  constexpr std::string_view kBlanks = "                                ";
  // Text as wide as the column gets no blank after it, and wider text is written whole. The check
  // also keeps the unsigned subtraction from wrapping round.
  if (characters < width) out << kBlanks.substr(0, width - characters);
}

constexpr std::size_t kColumn = 15;

// Writes to the sink as the calls come and keeps no figures between them. A single circuit takes
// one call of solution(); a sweep takes sweepStart() for the headings, then sweepRow() for each
// value. The page's own figures come from stage.page, the further analysis from stage.lesson.
class TextReport : public Report {
 public:
  TextReport(OutputSink& out, const Words& words) : out_(out), w_(words) {}

  // The inputs, options and derivation come before the physical check, so they are printed even
  // for a circuit that cannot exist.
  void solution(const Stage& stage) override {
    const Solution& s = stage.page;
    const Lesson& l = stage.lesson;
    out_ << w_.circuit << '\n';
    for (const CircuitInput& input : circuitInputs()) {
      out_ << "  ";
      writePadded(out_, input.name, 6);
      out_ << "= " << withUnit(s.values.*(input.field), input.unit);
      // The RL row is found by its member pointer, not by its printed name.
      if (input.field == &CircuitValues::RL && s.noLoad) out_ << " (" << w_.noLoad << ')';
      out_ << '\n';
    }
    options(l);
    out_ << '\n' << w_.operatingPoint << " (VBE = " << withUnit(s.values.VBE, "V") << ")\n";
    for (const DerivationStep& step : derivation(s)) {
      out_ << "  ";
      writePadded(out_, step.name, 6);
      out_ << "= " << step.formula << " = " << step.substituted << " = " << withUnit(step.value, step.unit) << '\n';
    }
    // The rest needs a physical circuit, so the report lists what is not physical and stops before
    // region, swing and lesson.
    if (!l.physical()) {
      out_ << '\n' << capitalised(w_.notPhysical) << ": ";
      for (std::size_t i = 0; i < l.nonPhysical.size(); ++i) out_ << (i ? ", " : "") << l.nonPhysical[i];
      out_ << "\n  (" << w_.nothingDerived << ")\n";
      return;
    }
    out_ << '\n' << w_.region << ": " << regionText(s) << '\n';
    if (s.region != Region::Active) out_ << "  (" << w_.pageAssumesActive << ")\n";
    out_ << w_.swing << ": ";
    if (s.swing) {
      // Both candidates follow the result, to show which one set it. With VCEQ at 5 V and ICQ × rd
      // at 3 V, the .2 V threshold leaves 4.8 V of headroom, so the swing is 3 V, limited by ICQ ×
      // rd.
      out_ << withUnit(s.swing->value, "V") << ", " << w_.limitedBy << ' ' << limitText(s.swing->limit)
           << "\n  (VCEQ − " << kThreshold << " = " << withUnit(s.swing->headroom, "V")
           << "; ICQ × rd = " << withUnit(s.swing->tail, "V") << ")\n";
    } else {
      out_ << w_.noSwing << '\n';
    }
    lesson(stage);
  }

  void sweepStart(const SweepSpec& sweep, const CircuitValues&, const LessonOptions&) override {
    out_ << w_.sweepOf << ' ' << sweep.input->name << ' ' << w_.from << ' ' << withUnit(sweep.from, sweep.input->unit)
         << ' ' << w_.until << ' ' << withUnit(sweep.to, sweep.input->unit) << ": " << std::to_string(sweep.steps)
         << ' ' << w_.values << " (" << (sweep.geometric ? w_.geometric : w_.linear) << ")\n\n";
    // The headings must keep the order in which sweepRow() writes its cells. The last one, fL, is
    // not padded in either place, so lines end without trailing blanks.
    for (const std::string_view heading :
         {sweep.input->name, std::string_view("ICQ"), std::string_view("VCEQ"), std::string_view("vce"),
          std::string_view("ic"), w_.regionColumn, w_.swingColumn}) {
      writePadded(out_, heading, kColumn);
    }
    writePadded(out_, w_.limitColumn, kColumn);
    for (const std::string_view heading : {std::string_view("Av"), std::string_view("vo (mV)"), w_.clipsColumn}) {
      writePadded(out_, heading, kColumn);
    }
    out_ << "fL (Hz)\n";
  }

  void sweepRow(const SweepSpec& sweep, std::uint64_t, const Stage& stage) override {
    const Solution& s = stage.page;
    const Lesson& l = stage.lesson;
    const OperatingPoint& p = s.point;
    for (const float value : {s.values.*(sweep.input->field), p.ICQ, p.VCEQ, p.vce, p.ic}) {
      writePadded(out_, shortText(value), kColumn);
    }
    // The five figures already written stay, and the message takes the place of the other seven
    // cells.
    if (!l.physical()) {
      out_ << w_.notPhysical << '\n';
      return;
    }
    writePadded(out_, regionWord(s.region), kColumn);
    if (s.swing) {
      writePadded(out_, shortText(s.swing->value), kColumn);
      writePadded(out_, limitText(s.swing->limit), kColumn);
    } else {
      // Two dashes keep Av and the columns after it under their headings.
      writePadded(out_, "-", kColumn);
      writePadded(out_, "-", kColumn);
    }
    // From here the cells describe the circuit with RE bypassed; the unbypassed figures appear
    // only in solution().
    writePadded(out_, cell(l.bypassed.Av), kColumn);
    writePadded(out_, cell(l.bypassed.vo), kColumn);
    // Without a defined output there is nothing to compare with the limits, so neither yes nor no
    // is claimed.
    writePadded(out_, l.clipping.output ? (l.clipping.clips ? w_.yes : w_.no) : "-", kColumn);
    out_ << cell(l.lowBypassed.fL) << '\n';
  }

  // Rows go out as they arrive, so nothing is left to finish.
  void sweepEnd() override {}

  void failure(const StepFailure&, const std::optional<FailedRow>&) override {}

 private:
  // An undefined figure becomes a bare dash; figureLine() is where its reason is printed.
  static std::string cell(const Figure& figure) { return figure ? lessonText(figure.value) : "-"; }
  // A number inside a formula: a negative one in parentheses.
  static std::string bracketed(double value) {
    // The sign is read from the formatted text, so the parentheses agree with what is printed:
    // "-.5" becomes "(-.5)".
    const std::string text = lessonText(value);
    return text.front() == '-' ? "(" + text + ")" : text;
  }

  static std::string capitalised(std::string_view text) {
    std::string out(text);
    // Changes a leading ASCII letter only; a first letter of several UTF-8 bytes, such as "é",
    // stays as it is.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
  }

  void options(const Lesson& l) {
    const LessonOptions& o = l.options;
    out_ << '\n' << w_.options << '\n';
    out_ << "  VT    = " << withUnit(o.vtMillivolts, "mV") << '\n';
    out_ << "  Rs    = " << withUnit(o.rs, "Ohms") << '\n';
    // A missing capacitor value means an ideal bypass, not zero capacitance, so it prints as
    // words.
    out_ << "  CE    = " << (o.ceMicrofarads ? withUnit(*o.ceMicrofarads, "uf") : std::string(w_.idealCE)) << '\n';
    // Spaced by hand to the six columns that writePadded() gives the input names. An end of the
    // range that is not set is formatted as 0.
    out_ << "  β     = " << lessonText(o.betaMin.value_or(0)) << ' ' << w_.to << ' '
         << lessonText(o.betaMax.value_or(0)) << '\n';
  }

  void figureLine(const LessonStep& step) {
    out_ << "  ";
    // The added blank keeps a long name apart from the equals sign: "ICQ × rd" has eight
    // characters and gets no padding.
    writePadded(out_, step.name + " ", 6);
    out_ << "= ";
    // A step named by its own formula ("ICQ × rd") says it once, and
    // numbers that are the result already ("ICQ = 1.2E-03") are not repeated.
    if (step.name != step.formula && !(step.value && step.formula == lessonText(step.value.value))) {
      out_ << step.formula << " = ";
    }
    if (step.value) {
      // Leaves out the middle part when no numbers were put in or when they are already the
      // result. The match is made on the lessonText() spelling, although withUnit() prints the
      // result.
      if (step.substituted != step.formula && step.substituted != lessonText(step.value.value)) {
        out_ << step.substituted << " = ";
      }
      out_ << withUnit(step.value.value, step.unit) << '\n';
    } else {
      out_ << w_.undefined;
      if (!step.value.undefinedBecause.empty()) out_ << " (" << step.value.undefinedBecause << ')';
      out_ << '\n';
    }
  }

  void steps(const Stage& stage, LessonGroup group) {
    for (const LessonStep& step : lessonSteps(stage, group)) figureLine(step);
  }

  // Follows the lesson's bias point, not the page's region that solution() has just printed. The
  // bias steps and the β spread do not wait for the active region; the small signal and both
  // amplifiers do.
  void lesson(const Stage& stage) {
    const Lesson& l = stage.lesson;
    const Region region = l.bias.region;
    out_ << '\n'
         << (region == Region::Active       ? w_.biasActive
             : region == Region::Saturation ? w_.biasSaturation
                                            : w_.biasCutOff)
         << '\n';
    steps(stage, LessonGroup::Bias);
    if (region == Region::Active) {
      out_ << '\n'
           << w_.smallSignal << ", VT = " << withUnit(l.options.vtMillivolts, "mV")
           << ", Rs = " << withUnit(l.options.rs, "Ohms") << '\n';
      steps(stage, LessonGroup::SmallSignal);
      amplifier(stage, true);
      amplifier(stage, false);
    } else {
      out_ << "  (" << w_.nothingOutsideActive << ")\n";
    }
    betaSpread(stage);
  }

  // lesson() calls this with RE bypassed, then without. The flag must pick the clipping and both
  // step groups together, or one circuit's figures would stand under the other's heading.
  void amplifier(const Stage& stage, bool bypassed) {
    const Lesson& l = stage.lesson;
    const Clipping& c = bypassed ? l.clipping : l.clippingUnbypassed;
    out_ << '\n' << (bypassed ? w_.bypassed : w_.unbypassed) << "; " << w_.peak << '\n';
    for (const LessonStep& step : lessonSteps(stage, bypassed ? LessonGroup::Bypassed : LessonGroup::Unbypassed)) {
      // The clipping heading and the verdict hang on step keys. If a key changes where the steps
      // are made, the steps still print but the heading or verdict silently disappears.
      if (step.key == "saturation_side") out_ << '\n' << w_.clipping << '\n';
      figureLine(step);
      if (step.key == "output" && c.output) verdict(stage, c);
    }
    out_ << '\n' << w_.low << " (" << w_.lowNote;
    // The note on the CE pole needs a capacitor of finite value; an ideal bypass has no such pole.
    if (bypassed && l.options.ceMicrofarads) out_ << "; " << w_.lowCENote;
    out_ << ")\n";
    steps(stage, bypassed ? LessonGroup::LowBypassed : LessonGroup::LowUnbypassed);
  }

  // States the outcome already held in c without comparing again, so the sign follows c.clips even
  // where the two rounded figures look equal. An output of 3.5 V against a swing of 3 V reads
  // "|vo| = 3.5 V > 3 V".
  void verdict(const Stage& stage, const Clipping& c) {
    const bool saturationFirst = c.first == ClipSide::Saturation;
    out_ << "  → " << (c.clips ? w_.clipsAt : w_.doesNotClipAt) << ' ' << withUnit(stage.page.values.VS, "mV")
         << ": |vo| = " << withUnit(c.output.value, "V") << (c.clips ? " > " : " ≤ ") << withUnit(c.swing.value, "V")
         << "; " << w_.firstSide << ' ' << (saturationFirst ? w_.sideSaturation : w_.sideCutOff) << " ("
         << withUnit(saturationFirst ? c.saturationSide.value : c.cutOffSide.value, "V") << "), " << w_.otherSide << ' '
         << (saturationFirst ? w_.sideCutOff : w_.sideSaturation) << " ("
         << withUnit(saturationFirst ? c.cutOffSide.value : c.saturationSide.value, "V") << ")\n";
  }

  void betaSpread(const Stage& stage) {
    const Lesson& l = stage.lesson;
    // Without a spread the whole section is left out, heading included.
    if (!l.beta) return;
    const BetaSpread& b = *l.beta;
    out_ << '\n'
         << w_.betaSpread << " (" << lessonText(b.min.beta) << ' ' << w_.to << ' ' << lessonText(b.max.beta)
         << ", ICQ = (VTH − VBE) ÷ ((RTH ÷ β) + RE), VCEQ = VCC − ((RC + RE) × ICQ))\n  ";
    for (const std::string_view heading :
         {std::string_view("β"), std::string_view("ICQ (A)"), std::string_view("VCEQ (V)")}) {
      writePadded(out_, heading, kColumn);
    }
    out_ << w_.regionColumn << '\n';
    for (const BetaPoint* point : {&b.min, &b.nominal, &b.max}) {
      out_ << "  ";
      writePadded(out_, lessonText(point->beta), kColumn);
      writePadded(out_, cell(point->ICQ), kColumn);
      writePadded(out_, cell(point->VCEQ), kColumn);
      // A region says nothing without a current, so an undefined ICQ gives a dash here too.
      out_ << (point->ICQ ? regionWord(point->region) : "-") << '\n';
    }
    out_ << "  " << w_.icqChange << " = (ICQ(" << lessonText(b.max.beta) << ") − ICQ(" << lessonText(b.min.beta)
         << ")) ÷ ICQ(" << lessonText(b.nominal.beta) << ") × 100 = ";
    // With 1.2 and 1 at the ends and 1.1 nominal this reads (1.2 − 1) ÷ 1.1 × 100, about 18.2 %.
    // bracketed() keeps a negative current from reading as a double minus.
    if (b.ICQChangePercent) {
      out_ << "(" << bracketed(b.max.ICQ.value) << " − " << bracketed(b.min.ICQ.value) << ") ÷ "
           << bracketed(b.nominal.ICQ.value) << " × 100 = " << withUnit(b.ICQChangePercent.value, "%") << '\n';
    } else {
      out_ << w_.undefined << " (" << b.ICQChangePercent.undefinedBecause << ")\n";
    }
    // The limit grows with β, so the lowest β is the hardest case. With β(min) 100 and RE 1000 it
    // is .1 × 100 × 1000 = 10000, which an RTH of 8000 meets.
    out_ << "  " << w_.stiffRule << ": RTH ≤ .1 × β(min) × RE: " << lessonText(b.RTH) << (b.stiff ? " ≤ " : " > ")
         << ".1 × " << lessonText(b.min.beta) << " × " << shortText(stage.page.values.RE) << " = "
         << lessonText(b.stiffLimit) << ": " << (b.stiff ? w_.holds : w_.doesNotHold) << '\n';
  }

  std::string_view regionWord(Region region) const {
    switch (region) {
      case Region::Active:
        return w_.active;
      case Region::Saturation:
        return w_.saturation;
      case Region::CutOff:
        return w_.cutOff;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new region lacks its word.
    return w_.active;
  }

  // Gives the region with the test behind it, as in "saturation (VCEQ = .1 V ≤ .2 V)". Active is
  // the case left over, so it shows both conditions.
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

// A language other than Spanish gets English. The report keeps a reference to out, so the sink
// must outlive it.
std::unique_ptr<Report> makeTextReport(OutputSink& out, Language language) {
  return std::make_unique<TextReport>(out, language == Language::Spanish ? kSpanish : kEnglish);
}

}  // namespace sarvelina::solve
