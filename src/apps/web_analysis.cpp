// What the web page's analysis panel asks of the program's code: the
// solver's report for a circuit, the circuit's link text and file bytes,
// and the complete-circuit screen drawn for it, all computed by the very
// code the program and sarvelina-solve run. Each call takes or fills the
// fifteen numbers of a circuit file in sarvelina_analysis_numbers().
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/application.h"
#include "application/startup.h"
#include "backends/web/page_rgba.h"
#include "device/canvas.h"
#include "device/page_geometry.h"
#include "device/page_record.h"
#include "diagrams/schematic_screens.h"
#include "entry/circuit_file.h"
#include "entry/circuit_link.h"
#include "platform/files.h"
#include "solve/json_document.h"
#include "solve/svg_picture.h"
#include "solve/unseen_platform.h"

namespace sarvelina {

namespace {

std::array<float, 15> numbers{};
// The last text handed to the page; it reads it before the next call.
std::string text;
char linkBuffer[kLongestCircuitLink + 1];

ParameterArray parameters() {
  ParameterArray all{};
  std::copy(numbers.begin(), numbers.end(), all.begin() + 1);
  return all;
}

const char* handOver(std::string value) {
  text = std::move(value);
  return text.c_str();
}

// No files: the circuit's picture is drawn on a page of its own, away from
// the running program and its stored files.
class NoFiles : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string&) override { throw FileFailure{FileError::NotFound}; }
  std::unique_ptr<OutputFile> openForWriting(const std::string&) override { throw FileFailure{FileError::BadName}; }
};

// Started once, as the program starts, for its component images.
Application& pictureApplication() {
  static NoFiles files;
  static solve::UnseenPlatform unseen(files);
  static Application app(unseen.platform());
  static const bool started = (startUp(app), true);
  static_cast<void>(started);
  return app;
}

}  // namespace

}  // namespace sarvelina

extern "C" {

EMSCRIPTEN_KEEPALIVE float* sarvelina_analysis_numbers() { return sarvelina::numbers.data(); }
EMSCRIPTEN_KEEPALIVE char* sarvelina_analysis_link_buffer() { return sarvelina::linkBuffer; }

// sarvelina-solve's JSON document for the circuit.
EMSCRIPTEN_KEEPALIVE const char* sarvelina_analysis_json() {
  using namespace sarvelina;
  CircuitValues values;
  parametersToValues(parameters(), values);
  return handOver(solve::jsonDocument(values));
}

// One of the solver's pictures of the circuit as SVG text (0 the load lines,
// 1 the waveforms, 2 the frequency response), in Spanish or English; empty
// when the circuit's steps fail.
EMSCRIPTEN_KEEPALIVE const char* sarvelina_analysis_svg(int kind, int english) {
  using namespace sarvelina;
  CircuitValues values;
  parametersToValues(parameters(), values);
  return handOver(solve::svgPicture(values, static_cast<solve::PictureKind>(kind),
                                    english != 0 ? solve::Language::English : solve::Language::Spanish));
}

// The circuit as a link's text.
EMSCRIPTEN_KEEPALIVE const char* sarvelina_analysis_link() {
  return sarvelina::handOver(sarvelina::circuitLinkText(sarvelina::parameters()));
}

// Reads the link text in the link buffer into the numbers; 0 when it is no circuit.
EMSCRIPTEN_KEEPALIVE int sarvelina_analysis_read_link() {
  using namespace sarvelina;
  linkBuffer[kLongestCircuitLink] = '\0';
  const std::optional<ParameterArray> read = readCircuitLink(linkBuffer);
  if (!read) return 0;
  std::copy(read->begin() + 1, read->end(), numbers.begin());
  return 1;
}

// The circuit file's bytes, as a save with key 8 writes them.
EMSCRIPTEN_KEEPALIVE const char* sarvelina_analysis_file() {
  return sarvelina::handOver(sarvelina::circuitFileText(sarvelina::parameters()));
}

// The complete-circuit screen for the circuit at its 4:3 shape, 640 x 480 RGBA bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* sarvelina_analysis_picture() {
  using namespace sarvelina;
  Application& app = pictureApplication();
  parametersToValues(parameters(), app.values);
  CompleteCircuitScreen(app);
  static std::vector<std::uint8_t> page(std::size_t{kPageWidth} * kPageHeight * 4);
  static std::vector<std::uint8_t> shown;
  pageToRgba(app.terminal.canvas, PageRecord::kEveryBand, page);
  shown = shownRgba(page);
  return shown.data();
}

}  // extern "C"
