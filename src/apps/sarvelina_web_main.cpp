// sarvelina-web: the program on a web page, its circuit files in the browser's
// storage, and beside it the analysis of the circuit the program holds.
#include <algorithm>
#include <optional>

#include "application/application.h"
#include "backends/web/web_main.h"
#include "program/run_program.h"

namespace {

// The application of the run under way, for the page's analysis panel.
const sarvelina::Application* running = nullptr;

int runFollowed(sarvelina::Platform& platform) {
  sarvelina::Application app(platform);
  running = &app;
  const int status = sarvelina::runProgram(app);
  running = nullptr;
  return status;
}

// The circuit as a save would write it now: the values over the file's slots.
std::optional<sarvelina::CircuitNumbers> runningCircuit() {
  if (running == nullptr) return std::nullopt;
  sarvelina::ParameterArray parameters = running->parameters;
  sarvelina::valuesToParameters(running->values, parameters);
  sarvelina::CircuitNumbers numbers;
  std::copy(parameters.begin() + 1, parameters.end(), numbers.begin());
  return numbers;
}

}  // namespace

// The browser program takes no command line.
int main() { return sarvelina::webMain(runFollowed, runningCircuit); }
