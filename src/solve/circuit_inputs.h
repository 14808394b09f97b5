// The ten values a user gives the circuit, named as the entry form's prompts
// name them, and the two ways sarvelina-solve takes them in: a circuit file
// as the file menu writes it, and NAME=NUMBER overrides.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/circuit_model.h"
#include "platform/files.h"

namespace sarvelina::solve {

struct CircuitInput {
  std::string_view name;  // as the prompt says it: "R1", "HFE", ...
  float CircuitValues::*field;
  std::string_view unit;  // the prompt's unit word, empty for HFE
};

// In the order the entry form asks for them.
std::span<const CircuitInput> circuitInputs();
// The input of that name, or nullptr.
const CircuitInput* findInput(std::string_view name);

// Input that cannot be taken (a bad name, a bad number, an unreadable
// file); the message says which and why.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The defaults of the program.
CircuitValues defaultCircuit();
// The fifteen numbers of a circuit file, read as the file menu loads them;
// throws InputError with the message the program would stop with. With
// `warnings`, adds what the program reads silently: an item that is not a
// number ("R1: 'abc' no es un número; el programa lo lee como 0"), and
// items past the fifteenth; in Spanish, or in English with `english`.
CircuitValues readCircuitFile(FileSystem& files, const std::string& path, std::vector<std::string>* warnings = nullptr,
                              bool english = false);
// A number by the grammar of the prompts, with their refusal messages.
float readInputNumber(std::string_view what, std::string_view text);
// "NAME=NUMBER" applied to the values.
void applySetting(CircuitValues& values, std::string_view setting);

}  // namespace sarvelina::solve
