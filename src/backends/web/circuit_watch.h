// The program's circuit as the page's analysis panel follows it: read each
// time the program waits for a key, and handed on only when it changed.
#pragma once

#include <array>
#include <optional>

namespace sarvelina {

// The fifteen numbers of a circuit file, in the file's order, as the
// program holds them now.
using CircuitNumbers = std::array<float, 15>;
// Reads the running program's circuit; nothing while no run holds one.
// Handed to the backend by the app, which alone knows the program.
using CircuitReader = std::optional<CircuitNumbers> (*)();

class CircuitWatch {
 public:
  explicit CircuitWatch(CircuitReader read) : read_(read) {}
  // Reads the circuit again: true when it differs from the last one handed
  // on, bit for bit (a -0 typed over a 0 is a new value too).
  bool changed();
  // The circuit last handed on.
  const CircuitNumbers& numbers() const { return numbers_; }

 private:
  CircuitReader read_;
  CircuitNumbers numbers_{};
  bool seen_ = false;
};

}  // namespace sarvelina
