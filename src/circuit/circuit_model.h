// The one circuit the program analyses, its defaults, the load-line graph's
// scales, and the 16-slot array through which values travel to and from files.
#pragma once

#include <array>

namespace sarvelina {

struct CircuitValues {
  float R1 = 0, R2 = 0, RE = 0, RC = 0, RL = 0;
  float VS = 0, VCC = 0, VBE = 0, HFE = 0;
  float C1 = 0, C2 = 0;
  float ExtraValue1 = 0, ExtraValue2 = 0;
};

struct GraphScales {
  float CurrentScale = 0;  // pixels per ampere
  float VoltageScale = 0;  // pixels per volt
};

// Slot 0 is unused; slots 1-13 mirror CircuitValues; 14 and 15 only travel
// through files. Slots 1-15 are what a circuit file holds.
using ParameterArray = std::array<float, 16>;

void applyDefaults(CircuitValues& values, GraphScales& scales);
void valuesToParameters(const CircuitValues& values, ParameterArray& parameters);
void parametersToValues(const ParameterArray& parameters, CircuitValues& values);

}  // namespace sarvelina
