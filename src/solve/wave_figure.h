// The output waveforms for the source amplitude VS: two periods of vs(t),
// and of vce(t) and ic(t) with RE bypassed and unbypassed, clipped where
// the load line ends (vce at 0.2 V: saturation; ic at 0: cut-off), the
// clipped stretches drawn apart and named, the undistorted swing a band.
#pragma once

#include "plot/figure.h"
#include "solve/lesson.h"
#include "solve/report.h"

namespace sarvelina::solve {

// One emitter's collector loop: the a.c. resistance the collector current
// sees across collector and emitter (rd, or rd + RE unbypassed), and the
// limits it is clipped to.
struct CollectorSwing {
  double VCEQ = 0, ICQ = 0;  // volts, amperes
  double acResistance = 0;   // ohms
  double voPeak = 0;         // volts at the output, signed (the phase)
  double rd = 0;             // ohms
  // ic's a.c. part at time t (in periods) as the small-signal gain gives it.
  double unclipped(double t) const;
  // The same clipped to [−ICQ, (VCEQ − 0.2) ÷ R]; sets `clipped`.
  double current(double t, bool& clipped) const;
  double vce(double acCurrent) const { return VCEQ - acCurrent * acResistance; }
  double cutOffVoltage() const { return VCEQ + ICQ * acResistance; }
  double saturationCurrent() const { return ICQ + (VCEQ - kSaturationVoltage) / acResistance; }
};

CollectorSwing collectorSwing(const Solution& page, const Lesson& lesson, bool bypassed);

plot::Figure waveFigure(const Solution& page, const Lesson& lesson, Language language);

}  // namespace sarvelina::solve
