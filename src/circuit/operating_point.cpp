#include "circuit/operating_point.h"

#include "circuit/exact_arithmetic.h"

namespace sarvelina {

// Each step is one formula in its written grouping; another grouping would
// round differently. Later steps read the results as stored, already rounded
// to Single, and the order of the steps decides which failure is met first.
OperatingPoint computeOperatingPoint(CircuitValues& values, bool noLoad) {
  values.VBE = kFixedVBE;

  const Extended R1 = values.R1, R2 = values.R2, RC = values.RC, RE = values.RE;
  const Extended RL = values.RL, VCC = values.VCC, HFE = values.HFE, VBE = values.VBE;

  OperatingPoint point;
  point.VTH = storeSingle((R2 / (R1 + R2)) * VCC, analysis_site::kVTH);
  point.RTH = storeSingle((R1 * R2) / (R1 + R2), analysis_site::kRTH);
  const Extended VTH = point.VTH, RTH = point.RTH;

  point.ICQ = storeSingle((VTH - VBE) / ((RTH / HFE) + RE), analysis_site::kICQ);
  point.rd = noLoad ? storeSingle(RC, analysis_site::kRd) : storeSingle((RC * RL) / (RC + RL), analysis_site::kRd);
  const Extended ICQ = point.ICQ, rd = point.rd;

  point.VCEQ = storeSingle(VCC - ((RC + RE) * ICQ), analysis_site::kVCEQ);
  const Extended VCEQ = point.VCEQ;

  point.vce = storeSingle((rd * ICQ) + VCEQ, analysis_site::kVce);
  point.ic = storeSingle((VCEQ / rd) + ICQ, analysis_site::kIc);
  return point;
}

void computeStaticLine(const CircuitValues& values, OperatingPoint& point) {
  const Extended RC = values.RC, RE = values.RE, VCC = values.VCC;
  point.ICSAT = storeSingle(VCC / (RC + RE), analysis_site::kICSAT);
}

}  // namespace sarvelina
