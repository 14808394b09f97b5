// STUB
#include "analysis/operating_point.h"

namespace sarvelina {

// Writes 0.7 into the caller's own VBE, so a different setting there is lost.
OperatingPoint computeOperatingPoint(CircuitValues& values) {
  values.VBE = 0.7f;
  return {};
}
void computeStaticLine(const CircuitValues&, OperatingPoint&) {}

}  // namespace sarvelina
