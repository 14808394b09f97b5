// The DC bias point and the ends of the two load lines.
#pragma once

#include "core/circuit_model.h"

namespace sarvelina {

struct OperatingPoint {
  float VTH = 0, RTH = 0, ICQ = 0, VCEQ = 0, rd = 0, vce = 0, ic = 0, ICSAT = 0;
};

// Sets VBE to 0.7 in the values, then computes every field but ICSAT.
// A division by zero or an overflow throws RuntimeError ("Division by zero",
// "Overflow"); the screen that called it supplies the line number.
OperatingPoint computeOperatingPoint(CircuitValues& values);
// Fills ICSAT = VCC / (RC + RE), with the same failures.
void computeStaticLine(const CircuitValues& values, OperatingPoint& point);

}  // namespace sarvelina
