/*
 * Turns a command line into a solved circuit or a sweep of circuits, a report on standard output
 * and optional picture files. solveMain parses everything first, then run reads the circuit,
 * applies the settings, solves, reports, and only then draws. The solved rows go two ways: to the
 * Report, which writes them through the shared OutputSink, and to Pictures, which keeps what the
 * load-line picture needs until the last row is in. Errors travel as exceptions and become an exit
 * status in solveMain alone, so the code in between only has to flush what was already reported
 * before it lets a failure through.
 */
#include "solve/solve_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "plot/layout.h"
#include "solve/bode_figure.h"
#include "solve/circuit_inputs.h"
#include "solve/lesson.h"
#include "solve/load_line_figure.h"
#include "solve/output_sink.h"
#include "solve/report.h"
#include "solve/sweep.h"
#include "solve/sweep_plot.h"
#include "solve/wave_figure.h"
#include "solve/worksheet.h"

namespace sarvelina::solve {

namespace {

// The handlers in solveMain return these, and kHelp lists the same numbers for the user; a change
// has to be made in both places.
constexpr int kDone = 0;
constexpr int kStepFailed = 1;
constexpr int kBadInput = 2;
constexpr int kOutputFailed = 3;

// Printed as it stands. The defaults and limits in it are plain text, not taken from the code, so
// a new default in Arguments or a new kMostSweepValues needs an edit here as well.
constexpr std::string_view kHelp =
    R"(usage: sarvelina-solve [CIRCUIT] [--set NAME=NUMBER]... [--format text|json|csv]
                       [--lang es|en] [--sweep NAME=FROM:TO:COUNT[:log]]
                       [--vt MV] [--rs OHMS] [--ce UF] [--beta MIN:MAX] [--no-load]
                       [--plot FILE.png|.svg|.pdf] [--plot-style slide|pagina] [--size WxH]
                       [--wave FILE] [--bode FILE] [--report FILE.pdf [--hide-answers]]
       sarvelina-solve --help | --version

Solves the common-emitter amplifier as the program's solution screen does,
with the same arithmetic and the same number rule, and shows the working:
each step's formula, the formula with the numbers put in, and the result;
then the base current IB, the operating region and the largest undistorted
symmetric output swing; then the lesson after the Q point: the node
voltages, the small signal (re model) with RE bypassed and unbypassed,
clipping at the source amplitude VS, the low-frequency cut-offs and the
spread of the bias over the transistor's beta.

  CIRCUIT            a circuit file as the program's file menu writes it
                     (without one, the program's default values)
  --set NAME=NUMBER  overrides one value, over the file's: R1 R2 RC RE RL HFE
                     VCC VS C1 C2; the number is read as the program's
                     prompts read it
  --format FORMAT    text (the default), json or csv
  --lang LANG        es (Spanish, the default) or en, for the text format
                     and the pictures
  --sweep NAME=FROM:TO:COUNT[:log]
                     COUNT values of NAME from FROM to TO, both included, in
                     equal steps (or equal ratios with log), at most
                     10000000; one row each with every figure
  --vt MV            the thermal voltage of re' = VT / IE (default 26 mV)
  --rs OHMS          the signal source's resistance (default 0)
  --ce UF            an emitter capacitor of UF microfarads, with its pole
                     (default: an ideal one)
  --beta MIN:MAX     the range of beta for the spread of the bias
                     (default HFE/2:2*HFE)
  --no-load          RL absent: rd = RC, no C2 pole
  --plot FILE        the load lines of the circuit (or of every sweep
                     value) with the Q points, axes fitted to them, as PNG,
                     SVG or PDF by the name's extension; a sweep adds ICQ
                     and VCEQ against the swept value, the regions shaded.
                     Its texts follow --lang
  --plot-style STYLE slide (the default) or pagina: the picture as the
                     program's own 640 x 200 load-line screen (PNG only)
  --wave FILE        two periods of vs(t), and of vce(t) and ic(t) with RE
                     bypassed and unbypassed for the amplitude VS, clipped
                     where the load line ends (saturation at vce = .2 V,
                     cut-off at ic = 0), the undistorted swing shaded
  --bode FILE        |Av| in dB from fL/100 to 100 fL, bypassed and
                     unbypassed, with the mid-band gain, fL1, fL2 (fCE with
                     --ce) and the -3 dB points; one circuit only, as --wave
  --report FILE.pdf  an A4 worksheet: the complete circuit as the program
                     draws it, the values, the whole derivation and lesson
                     of the text report, the load lines, the waveforms and
                     the frequency response; in the language of --lang
  --hide-answers     the worksheet as a class sheet: the circuit and the
                     values, and an empty box for each figure
  --size WxH         the size of every picture: pixels for PNG and SVG (1600x1000
                     by default), points for PDF (800x500)
  --help             this text
  --version          the program's version

Exit status:
  0  done
  1  a step cannot be computed: "Division by zero" or "Overflow" and the
     step (VTH, RTH, ICQ, rd, VCEQ, vce, ic, ICSAT, IB, swing) on standard
     error; for a sweep, the value that fails, after the rows before it;
     with --format json the document ends with an "error" member
  2  a bad command line, a value that is not a number ("Redo from start",
     "Overflow", "Type mismatch"), or a circuit file that cannot be read
     ("File not found", "Input past end of file", ...)
  3  standard output or the picture cannot be written
)";

// A mistake in the call itself, as opposed to a bad value or file. It is an InputError so that
// both end with the same status, and a type of its own so that solveMain can add the pointer to
// --help.
class UsageError : public InputError {
 public:
  using InputError::InputError;
};

// The parsed command line. An empty optional means the option was not given, which run tests to
// decide what to read and draw.
struct Arguments {
  std::optional<std::string> circuit;
  // Kept as text in the order given; they can be applied only once the circuit file has been read.
  std::vector<std::string> settings;
  Format format = Format::Text;
  Language language = Language::Spanish;
  std::optional<SweepSpec> sweep;
  std::optional<std::string> plot;
  // True for the pagina style. It has an effect only together with plot.
  bool pagePlot = false;
  // When empty, each picture takes the default size of its own format.
  std::optional<PictureSize> size;
  std::optional<std::string> wave;
  std::optional<std::string> bode;
  std::optional<std::string> worksheet;
  bool hideAnswers = false;
  LessonOptions lesson;
  bool help = false;
  bool version = false;
};

// An option's number, read as the prompts read it, at least `least`
// (or above it when `strictly`).
double optionNumber(const std::string& option, const std::string& text, double least, bool strictly) {
  // The first argument labels the value in an error message, the second is the text that is read.
  const double value = readInputNumber(option + " " + text, text);
  // The limit itself passes unless strictly is set: --rs 0 is taken, --vt 0 is refused.
  if (value < least || (strictly && value == least)) {
    throw UsageError(option + " " + text + ": must be " + (strictly ? "above " : "at least ") +
                     shortText(static_cast<float>(least)));
  }
  return value;
}

// Splits at the first colon, so 50:200 gives 50 and 200, and a further colon would end up in the
// text of MAX. Both ends must be above 0; equal ends are allowed.
void parseBeta(LessonOptions& lesson, const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) throw UsageError("--beta " + text + ": expected MIN:MAX");
  lesson.betaMin = optionNumber("--beta", text.substr(0, colon), 0, true);
  lesson.betaMax = optionNumber("--beta", text.substr(colon + 1), 0, true);
  if (*lesson.betaMin > *lesson.betaMax) throw UsageError("--beta " + text + ": MIN must not be above MAX");
}

// One pass from left to right, then the checks that involve several options, which must wait
// because options may come in any order. A repeated --set adds to the list, a second circuit or
// --sweep is refused, and for the other options with a value the last one wins.
Arguments parseArguments(int argc, char** argv) {
  Arguments a;
  // Turned off by "--", after which even a name that starts with a dash is taken as the circuit
  // file.
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // Takes the next argument and moves i past it, so the loop does not see it again; call it once
    // per option. A value may start with a dash, so --rs -5 gets as far as the range check instead
    // of being read as an option.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      return argv[++i];
    };
    // An empty argument and a lone "-" count as file names, not as options. The test for empty
    // comes before argument[0] is looked at.
    if (!options || argument.empty() || argument[0] != '-' || argument == "-") {
      if (a.circuit) throw UsageError("only one circuit file can be given");
      a.circuit = argument;
    } else if (argument == "--") {
      options = false;
    } else if (argument == "--help" || argument == "-h") {
      a.help = true;
    } else if (argument == "--version") {
      a.version = true;
    } else if (argument == "--set") {
      a.settings.push_back(value());
    } else if (argument == "--format") {
      const std::string format = value();
      if (format == "text")
        a.format = Format::Text;
      else if (format == "json")
        a.format = Format::Json;
      else if (format == "csv")
        a.format = Format::Csv;
      else
        throw UsageError("--format " + format + ": the formats are text, json and csv");
    } else if (argument == "--lang") {
      const std::string language = value();
      if (language == "es")
        a.language = Language::Spanish;
      else if (language == "en")
        a.language = Language::English;
      else
        throw UsageError("--lang " + language + ": the languages are es and en");
    } else if (argument == "--sweep") {
      if (a.sweep) throw UsageError("only one --sweep can be given");
      a.sweep = parseSweep(value());
    } else if (argument == "--plot") {
      a.plot = value();
    } else if (argument == "--plot-style") {
      const std::string style = value();
      if (style == "slide")
        a.pagePlot = false;
      else if (style == "pagina")
        a.pagePlot = true;
      else
        throw UsageError("--plot-style " + style + ": the styles are slide and pagina");
    } else if (argument == "--wave") {
      a.wave = value();
      // The format is not needed yet; the call is made here so that a name it rejects stops the
      // command before anything is solved.
      pictureFormatOf("--wave", *a.wave);
    } else if (argument == "--bode") {
      a.bode = value();
      pictureFormatOf("--bode", *a.bode);
    } else if (argument == "--report") {
      a.worksheet = value();
      if (pictureFormatOf("--report", *a.worksheet) != PictureFormat::Pdf) {
        throw UsageError("--report " + *a.worksheet + ": the worksheet is a PDF file (.pdf)");
      }
    } else if (argument == "--hide-answers") {
      a.hideAnswers = true;
    } else if (argument == "--size") {
      a.size = parsePictureSize(value());
    } else if (argument == "--vt") {
      a.lesson.vtMillivolts = optionNumber(argument, value(), 0, true);
    } else if (argument == "--rs") {
      a.lesson.rs = optionNumber(argument, value(), 0, false);
    } else if (argument == "--ce") {
      a.lesson.ceMicrofarads = optionNumber(argument, value(), 0, false);
    } else if (argument == "--beta") {
      parseBeta(a.lesson, value());
    } else if (argument == "--no-load") {
      a.lesson.noLoad = true;
    } else {
      throw UsageError("unknown option " + argument);
    }
  }
  // Checked after the loop because --plot-style may come before or after --plot.
  if (a.plot && a.pagePlot && pictureFormatOf("--plot", *a.plot) != PictureFormat::Png) {
    throw UsageError("--plot-style pagina draws PNG pictures only");
  }
  if (a.plot) pictureFormatOf("--plot", *a.plot);
  // run draws these from a single solved stage, which a sweep does not leave behind.
  if (a.sweep && (a.wave || a.bode || a.worksheet)) {
    throw UsageError("--wave, --bode and --report show one circuit, not a sweep");
  }
  if (a.hideAnswers && !a.worksheet) throw UsageError("--hide-answers is a choice of --report");
  if (a.sweep) {
    for (const std::string& setting : a.settings) {
      // The name is the text before "="; without one, find gives npos and the whole setting is
      // compared. With --sweep R2=1:2:3, the setting R2=5000 is refused, since the sweep would
      // overwrite it in every row.
      if (setting.substr(0, setting.find('=')) == a.sweep->input->name) {
        throw UsageError("--set " + setting + " and --sweep of " + std::string(a.sweep->input->name) +
                         ": a value is either set or swept");
      }
    }
  }
  return a;
}

// A picture of the figure alone, at the size asked or the format's own.
void writeFigure(const plot::Figure& figure, const std::string& path, const Arguments& a,
                 const SolveServices& services) {
  const PictureFormat format = pictureFormatOf("", path);
  const PictureSize size = a.size ? *a.size : defaultPictureSize(format);
  const plot::Scene scene = plot::figureScene(figure, size.width, size.height);
  // pictureBytes takes a run of scenes, one per page; this is a run of one that points at the
  // local scene.
  writePictureFile(services.writeFile, path, pictureBytes({&scene, 1}, format, services.renderers));
}

std::unique_ptr<Report> makeReport(const Arguments& a, OutputSink& out) {
  switch (a.format) {
    case Format::Json:
      return makeJsonReport(out);
    case Format::Csv:
      return makeCsvReport(out);
    case Format::Text:
      // Text leaves the switch for the return below, which gives the function a result on every
      // path.
      break;
  }
  return makeTextReport(out, a.language);
}

// The load-line pictures being gathered as the rows come: the page's own
// picture, or the rows of the slide's.
struct Pictures {
  // run fills at most one of the two, and neither without --plot, in which case add does nothing.
  std::optional<SweepPlot> page;
  std::optional<PictureRows> rows;
  void add(const Solution& row) {
    if (page) page->add(row);
    if (rows) rows->add(row);
  }
};

// The sweep's rows, each written as soon as it is computed; a value that
// fails ends the sweep there, naming its row, after the rows before it.
void runSweep(const SweepSpec& sweep, CircuitValues values, const LessonOptions& options, Report& report,
              Pictures& pictures, OutputSink& out) {
  // values is this function's own copy, and the swept member is reached through the pointer to
  // member in the input. It is set to FROM before sweepStart so that the report opens with the
  // circuit of the first row.
  values.*(sweep.input->field) = sweep.from;
  report.sweepStart(sweep, values, options);
  for (std::uint64_t i = 0; i < sweep.steps; ++i) {
    const float value = sweepValue(sweep, i);
    values.*(sweep.input->field) = value;
    // Declared outside the try so that the row outlives it, while the handler covers the solving
    // alone and not the report or the pictures.
    std::optional<Stage> row;
    try {
      row = solveStage(values, options);
    } catch (const StepFailure& failure) {
      // The report closes with the failure in place of sweepEnd, and the flush puts the finished
      // rows out before solveMain writes the error.
      report.failure(failure, FailedRow{i, value});
      out.flush();
      // The report gets the index from 0, the user a row number from 1. With --sweep HFE=2:0:3 the
      // values are 2, 1 and 0, and the third stops with "row 3, HFE=0: ICQ: Division by zero". The
      // type stays StepFailure, so the exit status is still 1.
      throw StepFailure(failure.message(), "row " + std::to_string(i + 1) + ", " + std::string(sweep.input->name) +
                                               "=" + shortText(value) + ": " + failure.step());
    }
    report.sweepRow(sweep, i, *row);
    pictures.add(row->page);
  }
  report.sweepEnd();
}

void run(const Arguments& a, const SolveServices& services) {
  std::vector<std::string> warnings;
  CircuitValues values = a.circuit
                             ? readCircuitFile(services.files, *a.circuit, &warnings, a.language == Language::English)
                             : defaultCircuit();
  // The figures stay as the page would have them; the user hears what it read.
  for (const std::string& warning : warnings) std::cerr << "sarvelina-solve: " << warning << '\n';
  // Applied after the file is read, which is what lets --set override it.
  for (const std::string& setting : a.settings) applySetting(values, setting);

  // Declared before the report, which writes through it, so the sink is destroyed after the
  // report.
  OutputSink out(stdout);
  const std::unique_ptr<Report> report = makeReport(a, out);
  Pictures pictures;
  if (a.plot && a.pagePlot) pictures.page.emplace(services.files);
  // The gatherer is told how many rows to expect: the sweep's count, or 1 for a single circuit.
  if (a.plot && !a.pagePlot) pictures.rows.emplace(a.sweep ? a.sweep->steps : 1);
  // Stays empty for a sweep; the single-circuit pictures at the end depend on that.
  std::optional<Stage> stage;

  if (!a.sweep) {
    try {
      stage = solveStage(values, a.lesson);
    } catch (const StepFailure& failure) {
      // nullopt says that the failure belongs to no row. The bare throw then passes the same
      // exception on, step and message unchanged.
      report->failure(failure, std::nullopt);
      out.flush();
      throw;
    }
    report->solution(*stage);
    pictures.add(stage->page);
  } else {
    runSweep(*a.sweep, values, a.lesson, *report, pictures, out);
  }
  // The figures leave before any picture is made, so a picture that cannot be written does not
  // cost the user the report.
  out.flush();
  if (pictures.page) {
    // The page picture draws its own canvas and calls back with it; encoding and writing stay with
    // the services.
    pictures.page->write(*a.plot, [&](const Canvas& drawn, const std::string& path) {
      services.writeFile(services.encodePicture(drawn), path);
    });
  }
  if (pictures.rows) {
    // A null sweep pointer marks the figure of one circuit.
    writeFigure(loadLineFigure(pictures.rows->rows(), a.sweep ? &*a.sweep : nullptr, a.language), *a.plot, a, services);
  }
  if (!stage) return;
  const Solution& page = stage->page;
  const Lesson& lesson = stage->lesson;
  if (a.wave) writeFigure(waveFigure(page, lesson, a.language), *a.wave, a, services);
  if (a.bode) writeFigure(bodeFigure(page, lesson, a.language), *a.bode, a, services);
  if (a.worksheet) {
    const WorksheetRequest request{page, lesson, a.language, a.hideAnswers, services.pagePalette};
    const std::vector<plot::Scene> pages = worksheetPages(services.files, request);
    writePictureFile(services.writeFile, *a.worksheet, pictureBytes(pages, PictureFormat::Pdf, services.renderers));
  }
}

// A text on standard output; a write the system refuses is an output failure.
void writeOut(std::string_view text) {
  // Standard output is buffered, so a full disk may show only when the buffer is emptied; flushing
  // here lets the error still set the exit status.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw OutputFailure(std::string("cannot write the output: ") + std::strerror(errno));
  }
}

// The pieces are joined by the preprocessor's rule for adjacent literals, so SARVELINA_VERSION
// must be defined as a quoted string.
constexpr std::string_view kVersion = "sarvelina-solve " SARVELINA_VERSION "\n";

}  // namespace

int solveMain(int argc, char** argv, const SolveServices& services) {
  try {
    const Arguments arguments = parseArguments(argc, argv);
    // The whole line has been parsed by now, so a bad option next to --help still ends with status
    // 2. With both options given, help wins.
    if (arguments.help || arguments.version) {
      writeOut(arguments.help ? kHelp : kVersion);
      return kDone;
    }
    run(arguments, services);
    // The handlers below are tried in order, and UsageError has to stand before its base
    // InputError or its hint would never be printed.
    return kDone;
  } catch (const UsageError& error) {
    std::cerr << "sarvelina-solve: " << error.what() << "\n(sarvelina-solve --help tells more)\n";
    return kBadInput;
  } catch (const InputError& error) {
    std::cerr << "sarvelina-solve: " << error.what() << '\n';
    return kBadInput;
  } catch (const StepFailure& failure) {
    std::cerr << "sarvelina-solve: " << failure.what() << '\n';
    return kStepFailed;
  } catch (const OutputFailure& failure) {
    std::cerr << "sarvelina-solve: " << failure.what() << '\n';
    return kOutputFailed;
  }
}

}  // namespace sarvelina::solve
