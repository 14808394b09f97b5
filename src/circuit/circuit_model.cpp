#include "circuit/circuit_model.h"

namespace sarvelina {

void applyDefaults(CircuitValues& values, GraphScales& scales) {
  scales.CurrentScale = 25000.0f;
  scales.VoltageScale = 20.0f;
  values.R1 = 50000.0f;
  values.R2 = 5000.0f;
  values.RE = 300.0f;
  values.RC = 5000.0f;
  values.RL = 5000.0f;
  values.VS = 0.025f;
  values.VCC = 12.0f;
  values.VBE = 0.7f;
  values.HFE = 200.0f;
  values.C1 = 47.0f;
  values.C2 = 47.0f;
  values.ExtraValue1 = 600.0f;
  values.ExtraValue2 = 100.0f;
}

namespace {

// Slot i of the file holds the field kSlotFields[i - 1]. The order differs
// from the field order (RC before RE, VCC before VS) and files depend on it.
using FieldPointer = float CircuitValues::*;
constexpr FieldPointer kSlotFields[13] = {
    &CircuitValues::R1,          &CircuitValues::R2,  &CircuitValues::RC, &CircuitValues::RE,
    &CircuitValues::RL,          &CircuitValues::VCC, &CircuitValues::VS, &CircuitValues::VBE,
    &CircuitValues::HFE,         &CircuitValues::C1,  &CircuitValues::C2, &CircuitValues::ExtraValue1,
    &CircuitValues::ExtraValue2,
};

}  // namespace

void valuesToParameters(const CircuitValues& values, ParameterArray& parameters) {
  for (std::size_t slot = 1; slot <= 13; ++slot) parameters[slot] = values.*kSlotFields[slot - 1];
}

void parametersToValues(const ParameterArray& parameters, CircuitValues& values) {
  for (std::size_t slot = 1; slot <= 13; ++slot) values.*kSlotFields[slot - 1] = parameters[slot];
}

}  // namespace sarvelina
