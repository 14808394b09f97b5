/*
 * Builds the worksheet as a list of plot::Scene pages, measured in points with y growing
 * downwards. worksheetPages picks the words for the language, lays out the first page, then adds
 * either question boxes and an empty grid or the text report and the figures. The helpers keep a
 * running y, which they advance past each thing they place, and they append items in drawing
 * order, background first. Page numbers come last because they need the final page count. The
 * circuit picture and the report text are not composed here: one is read off a canvas after the
 * program's own screen code has drawn it, the other is captured from the text report through a
 * memory stream.
 */
#include "solve/worksheet.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "application/startup.h"
#include "diagrams/schematic_screens.h"
#include "plot/layout.h"
#include "solve/bode_figure.h"
#include "solve/circuit_inputs.h"
#include "solve/load_line_figure.h"
#include "solve/picture_words.h"
#include "solve/unseen_platform.h"
#include "solve/wave_figure.h"

namespace sarvelina::solve {

namespace {

using plot::Anchor;
using plot::Colour;
using plot::Rect;
using plot::Scene;

constexpr double kSheetWidth = 595.28;  // A4 in points
constexpr double kSheetHeight = 841.89;
constexpr double kMargin = 40;
// 595.28 − 80 = 515.28 points; the picture, the text columns and the answer boxes are all set out
// from it.
constexpr double kWidth = kSheetWidth - 2 * kMargin;
constexpr double kTextSize = 8.2;  // the report's lines, monospace
constexpr double kLineHeight = 10.6;
constexpr double kPlotUnit = 0.42;
constexpr Colour kInk{0.1, 0.1, 0.12};
constexpr Colour kRule{0.6, 0.6, 0.65};
constexpr Colour kWhite{1, 1, 1};
constexpr Colour kGridColour{0.88, 0.89, 0.91};

// The two tables below fill this by position, so a new field must go into both at the same place;
// two texts swapped would still compile. The views point at string literals, which last as long as
// the program.
struct SheetWords {
  std::string_view title, nameLine, circuitCaption, data, solution, problem, plots, drawHere, page, of, given;
  std::vector<std::string_view> questions;
};

const SheetWords kSpanish = {
    "Hoja de trabajo: amplificador en emisor común",
    "Nombre: ______________________________   Curso: ____________   Fecha: ____________",
    "El circuito completo, como lo dibuja el programa (su pantalla en la forma 4:3)",
    "Datos",
    "Solución",
    "Problema: halle cada valor y escríbalo, con su unidad, en su casilla",
    "Gráficas",
    "Dibuje las rectas de carga estática y dinámica y marque el punto Q",
    "página",
    "de",
    "además",
    {"Región de operación",
     "IE",
     "VB = VTH − IB·RTH",
     "VE",
     "VC",
     "re′ = VT ÷ IE",
     "rπ = HFE · re′",
     "Av con RE puenteada",
     "Zin con RE puenteada",
     "Av con RE sin puentear",
     "Zin con RE sin puentear",
     "Zout",
     "vb y vo (pico) con RE puenteada",
     "Excursión simétrica máxima sin distorsión y lado que la limita",
     "¿Recorta la salida con este VS?",
     "VS máximo sin distorsión",
     "fL1",
     "fL2",
     "fL (−3 dB)",
     "ICQ y VCEQ con β mínimo y máximo",
     "¿Divisor firme? (RTH ≤ 0.1 · βmín · RE)"},
};

const SheetWords kEnglish = {
    "Worksheet: the common-emitter amplifier",
    "Name: ______________________________   Class: ____________   Date: ____________",
    "The complete circuit as the program draws it (its screen at the 4:3 shape)",
    "Given",
    "Solution",
    "Problem: find each value and write it, with its unit, in its box",
    "Plots",
    "Draw the static and dynamic load lines and mark the Q point",
    "page",
    "of",
    "also",
    {"Operating region",
     "IE",
     "VB = VTH − IB·RTH",
     "VE",
     "VC",
     "re′ = VT ÷ IE",
     "rπ = HFE · re′",
     "Av with RE bypassed",
     "Zin with RE bypassed",
     "Av with RE unbypassed",
     "Zin with RE unbypassed",
     "Zout",
     "vb and vo (peak) with RE bypassed",
     "Largest undistorted symmetric swing and the side that limits it",
     "Does the output clip at this VS?",
     "Largest undistorted VS",
     "fL1",
     "fL2",
     "fL (−3 dB)",
     "ICQ and VCEQ at the smallest and largest β",
     "A stiff divider? (RTH ≤ 0.1 · βmin · RE)"},
};

plot::Text words(plot::Vec at, std::string text, double size, bool bold = false, Anchor anchor = Anchor::Start) {
  plot::Text t;
  t.at = at;
  t.text = std::move(text);
  t.size = size;
  t.bold = bold;
  t.anchor = anchor;
  t.colour = kInk;
  return t;
}

plot::Path rectangle(Rect r, std::optional<Colour> fill, std::optional<Colour> stroke, double width = 0.6) {
  return plot::rectanglePath(r, fill, stroke, width);
}

// The white sheet has to be the first item, as everything pushed later is meant to lie over it.
Scene blankPage() {
  Scene page;
  page.width = kSheetWidth;
  page.height = kSheetHeight;
  page.items.push_back(rectangle({0, 0, kSheetWidth, kSheetHeight}, kWhite, std::nullopt));
  return page;
}

// The text report of the circuit, as sarvelina-solve prints it.
std::string textReportOf(const Stage& stage, Language language) {
  char* data = nullptr;
  std::size_t size = 0;
  // The stream grows a buffer of its own; data and size can be relied on only after a flush or a
  // close, and the buffer is then the caller's to free.
  std::FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) throw OutputFailure("cannot keep the worksheet's text in memory");
  {
    // The inner block ends the sink's life before fclose, so it cannot touch a closed stream.
    OutputSink out(memory);
    makeTextReport(out, language)->solution(stage);
    out.flush();
  }
  std::fclose(memory);
  // Copied by length before the buffer is freed.
  std::string text(data, size);
  std::free(data);
  return text;
}

// The report's lines, long ones broken at a blank and carried on indented.
std::vector<std::string> reportLines(const std::string& text) {
  // The width of one monospace character is taken as 0.602 of the type size: 515.28 ÷ (0.602 ×
  // 8.2) gives 104 characters to a line. A change of kTextSize moves this limit with it.
  const auto most = static_cast<std::size_t>(kWidth / (0.602 * kTextSize));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline still counts. A text that ends in a newline gives no extra
    // empty line, while empty lines inside it are kept.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const auto characters = [](const std::string& s) {
      std::size_t n = 0;
      // Counts UTF-8 characters by skipping the continuation bytes (10xxxxxx), so "Ω", two bytes
      // long, counts as one.
      for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      return n;
    };
    while (characters(line) > most) {
      // The search limit is an offset in bytes, so a piece never holds more than `most`
      // characters, though one with many symbols may break earlier.
      std::size_t cut = line.rfind(' ', most);
      // A blank before offset 8 may be the indent of a carried-on line. Cutting at offset 7 would
      // take off eight blanks and put eight back, leaving the same line and an endless loop.
      if (cut == std::string::npos || cut < 8) cut = most;
      lines.push_back(line.substr(0, cut));
      line = "        " + line.substr(cut + 1);
    }
    lines.push_back(line);
  }
  return lines;
}

// The values block: the ten values in two columns, and the lesson's given choices.
double drawValues(Scene& page, double y, const Solution& solution, const Lesson& lesson, const SheetWords& w) {
  page.items.push_back(words({kMargin, y}, std::string(w.data), 12, true));
  y += 16;
  int k = 0;
  const auto inputs = circuitInputs();
  // Rounded up, so an odd count puts the extra value on the left. With ten values half is 5: value
  // 5 starts the right column at row 5 % 5 = 0.
  const std::size_t half = (inputs.size() + 1) / 2;
  for (const CircuitInput& input : inputs) {
    const double x = kMargin + (static_cast<std::size_t>(k) < half ? 0 : kWidth / 2);
    const double row = y + static_cast<double>(static_cast<std::size_t>(k) % half) * 13;
    page.items.push_back(words({x, row}, valueText(input.name, solution.values.*(input.field), input.unit), 10));
    ++k;
  }
  y += static_cast<double>(half) * 13 + 4;
  const LessonOptions& o = lesson.options;
  std::string given = std::string(w.given) + ": VBE = .7 V, VT = " + shortText(static_cast<float>(o.vtMillivolts)) +
                      " mV, Rs = " + shortText(static_cast<float>(o.rs)) + " Ω";
  // The β range is printed only when both ends are given.
  if (o.betaMin && o.betaMax) {
    given += ", β " + shortText(static_cast<float>(*o.betaMin)) + " … " + shortText(static_cast<float>(*o.betaMax));
  }
  if (o.ceMicrofarads) given += ", CE = " + shortText(static_cast<float>(*o.ceMicrofarads)) + " µF";
  if (o.noLoad) given += ", RL ∞";
  page.items.push_back(words({kMargin, y}, given, 9));
  return y + 10;
}

Scene firstPage(FileSystem& files, const WorksheetRequest& r, const SheetWords& w) {
  Scene page = blankPage();
  double y = kMargin + 14;
  page.items.push_back(words({kMargin, y}, std::string(w.title), 16, true));
  y += 20;
  page.items.push_back(words({kMargin, y}, std::string(w.nameLine), 9));
  y += 12;
  plot::Image circuit;
  circuit.width = kPageWidth;
  circuit.height = kPageHeight;
  circuit.indices = completeCircuitPixels(files, r.page.values);
  circuit.palette = r.palette;
  // The canvas is far wider than 4:3 in pixels, so its pixels are stretched upwards here: 515.28
  // wide by 386.46 high.
  circuit.place = {kMargin, y, kWidth, kWidth * 3 / 4};
  page.items.push_back(std::move(circuit));
  page.items.push_back(rectangle({kMargin, y, kWidth, kWidth * 3 / 4}, std::nullopt, kRule));
  y += kWidth * 3 / 4 + 11;
  page.items.push_back(words({kMargin, y}, std::string(w.circuitCaption), 8));
  drawValues(page, y + 24, r.page, r.lesson, w);
  return page;
}

// Pages of monospace lines under a heading.
void linePages(std::vector<Scene>& pages, std::string_view heading, const std::vector<std::string>& lines) {
  // The index runs on across pages. Baselines go from 72 in steps of 10.6 and must stay below
  // 791.89, which gives 68 lines a page; a 69th opens a new page under the same heading. No lines,
  // no pages.
  std::size_t i = 0;
  while (i < lines.size()) {
    Scene page = blankPage();
    double y = kMargin + 12;
    page.items.push_back(words({kMargin, y}, std::string(heading), 13, true));
    y += 20;
    for (; i < lines.size() && y < kSheetHeight - kMargin - 10; ++i, y += kLineHeight) {
      plot::Text t = words({kMargin, y}, lines[i], kTextSize);
      t.monospace = true;
      page.items.push_back(std::move(t));
    }
    pages.push_back(std::move(page));
  }
}

// A prompt and an empty box to write the figure in, a line each.
void questionPages(std::vector<Scene>& pages, const Solution& solution, const SheetWords& w) {
  std::vector<std::string> prompts;
  for (const DerivationStep& step : derivation(solution)) {
    prompts.push_back(std::string(step.name) + " = " + std::string(step.formula));
  }
  // The fixed questions follow the derivation's steps, so the number of boxes grows with
  // derivation().
  for (const std::string_view q : w.questions) prompts.emplace_back(q);
  Scene page = blankPage();
  double y = kMargin + 12;
  page.items.push_back(words({kMargin, y}, std::string(w.problem), 13, true));
  y += 22;
  constexpr double kRow = 22.5;
  const double boxWidth = 150;
  for (const std::string& prompt : prompts) {
    // Checked before a row is drawn, so a new page is opened only when a row needs it. The first
    // page takes rows from 74 to 771.5, 32 of them; later pages have no heading and start at 60.
    if (y > kSheetHeight - kMargin - kRow) {
      pages.push_back(std::move(page));
      // The old page has been moved from, so it must be replaced before anything is added.
      page = blankPage();
      y = kMargin + 20;
    }
    page.items.push_back(words({kMargin, y}, prompt, 9.5));
    // The box ends at the right margin and reaches from 12 above the prompt's baseline to 5 below
    // it.
    page.items.push_back(rectangle({kMargin + kWidth - boxWidth, y - 12, boxWidth, 17}, kWhite, kRule, 0.8));
    y += kRow;
  }
  // The last page, full or not, is still in hand when the loop ends.
  pages.push_back(std::move(page));
}

// Stacks the figures downwards, 8 points apart. The heights are not checked against the page, so
// the caller picks them to fit: two of 365 run from 62 to 800, above the page number at 819.89.
Scene plotPage(std::string_view heading, const std::vector<std::pair<plot::Figure, double>>& figures) {
  Scene page = blankPage();
  page.items.push_back(words({kMargin, kMargin + 12}, std::string(heading), 13, true));
  double y = kMargin + 22;
  for (const auto& [figure, height] : figures) {
    plot::drawFigure(figure, {kMargin - 8, y, kWidth + 16, height}, kPlotUnit, page);
    y += height + 8;
  }
  return page;
}

Scene drawingPage(const SheetWords& w) {
  Scene page = blankPage();
  page.items.push_back(words({kMargin, kMargin + 12}, std::string(w.plots), 13, true));
  page.items.push_back(words({kMargin, kMargin + 32}, std::string(w.drawHere), 10));
  const Rect area{kMargin + 20, kMargin + 50, kWidth - 20, 380};
  // The 0.1 allows for rounding in the repeated additions, which could otherwise lose the last
  // line; 20 steps give 21 lines, and the 16 steps below give 17.
  for (double x = area.x; x <= area.right() + 0.1; x += area.width / 20) {
    plot::Path p;
    p.points = {{x, area.y}, {x, area.bottom()}};
    p.stroke = kGridColour;
    p.width = 0.5;
    page.items.push_back(std::move(p));
  }
  for (double y = area.y; y <= area.bottom() + 0.1; y += area.height / 16) {
    plot::Path p;
    p.points = {{area.x, y}, {area.right(), y}};
    p.stroke = kGridColour;
    p.width = 0.5;
    page.items.push_back(std::move(p));
  }
  page.items.push_back(rectangle(area, std::nullopt, kRule, 1));
  page.items.push_back(words({area.x + area.width / 2, area.bottom() + 16}, "VCE (V)", 10, false, Anchor::Middle));
  plot::Text current = words({area.x - 8, area.y + area.height / 2}, "IC (mA)", 10, false, Anchor::Middle);
  current.upright = true;
  page.items.push_back(std::move(current));
  return page;
}

// Must run once, after the last page is added, since the total is taken from the list: "página 1
// de 4".
void numberPages(std::vector<Scene>& pages, const SheetWords& w) {
  const std::string count = std::to_string(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i].items.push_back(
        words({kSheetWidth / 2, kSheetHeight - 22},
              std::string(w.page) + " " + std::to_string(i + 1) + " " + std::string(w.of) + " " + count, 7.5, false,
              Anchor::Middle));
  }
}

}  // namespace

std::vector<std::uint8_t> completeCircuitPixels(FileSystem& files, const CircuitValues& values) {
  // Declared before the application, which uses its platform, and so destroyed after it.
  UnseenPlatform unseen(files);
  const auto app = std::make_unique<Application>(unseen.platform());
  startUp(*app);
  // Set after start-up, so that nothing start-up does to the values can replace them, and before
  // the screen is drawn from them.
  app->values = values;
  CompleteCircuitScreen(*app);
  const Canvas& canvas = app->terminal.canvas;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPageWidth * kPageHeight));
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      // Row by row from the top left, one colour index to a byte; the palette that turns them into
      // colours comes with the request.
      pixels[static_cast<std::size_t>(y * kPageWidth + x)] = canvas.pixel(x, y);
    }
  }
  return pixels;
}

// The request holds its solution and lesson by reference, so both must outlive this call. Any
// language other than English gets the Spanish words.
std::vector<Scene> worksheetPages(FileSystem& files, const WorksheetRequest& r) {
  const SheetWords& w = r.language == Language::English ? kEnglish : kSpanish;
  std::vector<Scene> pages;
  pages.push_back(firstPage(files, r, w));
  if (r.hideAnswers) {
    questionPages(pages, r.page, w);
    pages.push_back(drawingPage(w));
  } else {
    linePages(pages, w.solution, reportLines(textReportOf(Stage{r.page, r.lesson}, r.language)));
    pages.push_back(plotPage(w.plots, {{loadLineFigure({r.page}, nullptr, r.language), 365},
                                       {bodeFigure(r.page, r.lesson, r.language), 365}}));
    pages.push_back(plotPage(w.plots, {{waveFigure(r.page, r.lesson, r.language), 740}}));
  }
  numberPages(pages, w);
  return pages;
}

}  // namespace sarvelina::solve
