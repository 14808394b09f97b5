// The DC bias point and the ends of the two load lines.
#pragma once

#include <cstdint>

#include "circuit/circuit_model.h"

namespace sarvelina {

struct OperatingPoint {
  float VTH = 0, RTH = 0, ICQ = 0, VCEQ = 0, rd = 0, vce = 0, ic = 0, ICSAT = 0;
};

// The steps of the computation, each named in the address of a fatal stop.
namespace analysis_site {
inline constexpr std::uint16_t kVTH = 0x0302;
inline constexpr std::uint16_t kRTH = 0x0303;
inline constexpr std::uint16_t kICQ = 0x0304;
inline constexpr std::uint16_t kRd = 0x0305;
inline constexpr std::uint16_t kVCEQ = 0x0306;
inline constexpr std::uint16_t kVce = 0x0307;
inline constexpr std::uint16_t kIc = 0x0308;
inline constexpr std::uint16_t kICSAT = 0x0309;
}  // namespace analysis_site

// The base-emitter voltage every computation uses, whatever a file loaded.
inline constexpr float kFixedVBE = 0.7f;

// Sets VBE to 0.7 in the values, then computes every field but ICSAT.
// A division by zero or an overflow throws RuntimeError ("Division by zero",
// "Overflow"); the screen that called it supplies the line number. With no
// load (sarvelina-solve's choice; the page always has RL) rd is RC itself
// and RL takes no part.
OperatingPoint computeOperatingPoint(CircuitValues& values, bool noLoad = false);
// Fills ICSAT = VCC / (RC + RE), with the same failures.
void computeStaticLine(const CircuitValues& values, OperatingPoint& point);

}  // namespace sarvelina
