/*
 * Builds CircuitValues from the program's defaults, a circuit file or single NAME=NUMBER settings.
 * One table of names and member pointers serves the name lookup, the assignment and the list of
 * names in error messages. A file passes through the parameter array and back into named fields,
 * with its odd items reported as warnings. A RuntimeError from opening or reading the file, or a
 * setting that is refused, reaches the caller as InputError.
 */
#include "solve/circuit_inputs.h"

#include <array>
#include <memory>

#include "entry/circuit_file.h"
#include "errors/runtime_error.h"
#include "numbers/number_text.h"
#include "solve/solution.h"

namespace sarvelina::solve {

namespace {

constexpr std::array<CircuitInput, 10> kInputs = {{
    {"R1", &CircuitValues::R1, "Ohms"},
    {"R2", &CircuitValues::R2, "Ohms"},
    {"RC", &CircuitValues::RC, "Ohms"},
    {"RE", &CircuitValues::RE, "Ohms"},
    {"RL", &CircuitValues::RL, "Ohms"},
    {"HFE", &CircuitValues::HFE, ""},
    {"VCC", &CircuitValues::VCC, "V"},
    {"VS", &CircuitValues::VS, "mV"},
    {"C1", &CircuitValues::C1, "uf"},
    {"C2", &CircuitValues::C2, "uf"},
}};

std::string inputNames() {
  std::string names;
  for (const CircuitInput& input : kInputs) names += (names.empty() ? "" : ", ") + std::string(input.name);
  return names;
}

}  // namespace

std::span<const CircuitInput> circuitInputs() { return kInputs; }

// The match is exact and case-sensitive, so "r1" finds nothing. The pointer refers to the static
// table and stays valid.
const CircuitInput* findInput(std::string_view name) {
  for (const CircuitInput& input : kInputs) {
    if (input.name == name) return &input;
  }
  return nullptr;
}

CircuitValues defaultCircuit() {
  CircuitValues values;
  GraphScales scales;
  applyDefaults(values, scales);
  return values;
}

namespace {

// The file's slots by the names the user knows them by.
std::string slotName(int slot) {
  // File slot order, which differs from the prompt order in kInputs: VCC is slot 6 here but the
  // seventh prompt. Slot 0 and slots from 12 up have no name and come out as "item 12" and so on.
  constexpr std::array<std::string_view, 12> kSlotNames = {"",    "R1", "R2",  "RC",  "RE", "RL",
                                                           "VCC", "VS", "VBE", "HFE", "C1", "C2"};
  if (slot > 0 && static_cast<std::size_t>(slot) < kSlotNames.size())
    return std::string(kSlotNames[static_cast<std::size_t>(slot)]);
  return "item " + std::to_string(slot);
}

std::vector<std::string> noticeTexts(const ReadNotices& notices, const std::string& path, bool english) {
  std::vector<std::string> texts;
  for (const ItemNotice& item : notices.notNumbers) {
    const std::string shown = "'" + item.start + (item.cut ? "…" : "") + "'";
    const std::string value = shortText(item.value);
    texts.push_back(
        path + ": " + slotName(item.slot) + ": " + shown +
        (english ? " is not a number; the program reads it as " : " no es un número; el programa lo lee como ") +
        value);
  }
  if (notices.moreItems) {
    texts.push_back(path + (english ? ": more than fifteen items; the program reads the first fifteen"
                                    : ": más de quince elementos; el programa lee los quince primeros"));
  }
  return texts;
}

}  // namespace

CircuitValues readCircuitFile(FileSystem& files, const std::string& path, std::vector<std::string>* warnings,
                              bool english) {
  CircuitValues values = defaultCircuit();
  ParameterArray parameters{};
  valuesToParameters(values, parameters);
  ReadNotices notices;
  try {
    const std::unique_ptr<InputFile> file = openCircuitFile(files, path);
    // The qualified name selects the outer namespace's reader, which takes an open file; the
    // defaults are handed in as its starting array.
    parameters = sarvelina::readCircuitFile(*file, parameters, &notices);
  } catch (const RuntimeError& error) {
    throw InputError(path + ": " + error.message());
  }
  parametersToValues(parameters, values);
  // Assigned, not appended: texts already in the caller's vector are replaced. After a throw the
  // vector is as it was.
  if (warnings != nullptr) *warnings = noticeTexts(notices, path, english);
  return values;
}

// For the setting R1=abc with no message from the parser, the error reads: --set R1=abc: Redo from
// start ("abc" is not a number).
float readInputNumber(std::string_view what, std::string_view text) {
  const NumberLine number = readNumberLine(text);
  if (number.value) return *number.value;
  // As a prompt refuses the line: its message, if any, then "Redo from start".
  std::string message = std::string(what) + ": ";
  if (!number.message.empty()) message += std::string(number.message) + ", ";
  throw InputError(message + "Redo from start (\"" + std::string(text) + "\" is not a number)");
}

void applySetting(CircuitValues& values, std::string_view setting) {
  // Splits at the first equals sign, so R1=2=3 hands "2=3" to the number parser. The name is not
  // trimmed: a blank before the sign makes it unknown.
  const std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos) {
    throw InputError("--set " + std::string(setting) + ": expected NAME=NUMBER");
  }
  const std::string_view name = setting.substr(0, equals);
  const CircuitInput* input = findInput(name);
  if (input == nullptr) {
    throw InputError("--set " + std::string(setting) + ": no value is named \"" + std::string(name) +
                     "\" (the names are " + inputNames() + ")");
  }
  // A prompt takes an empty line as 0; on a command line it is far likelier
  // a value that a script failed to fill in.
  if (setting.substr(equals + 1).find_first_not_of(" \t") == std::string_view::npos) {
    throw InputError("--set " + std::string(setting) + ": no number after \"=\"");
  }
  // The field is written only after the number has parsed, so a refused setting leaves the values
  // unchanged.
  values.*(input->field) = readInputNumber("--set " + std::string(setting), setting.substr(equals + 1));
}

}  // namespace sarvelina::solve
