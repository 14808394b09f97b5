// The low-frequency response: |Av| in dB against frequency on a decade axis
// from fL ÷ 100 to 100 × fL, for RE bypassed and unbypassed, each a product
// of its first-order high-pass poles; the mid-band gain, fL1, fL2 (and the
// emitter pole) and the −3 dB points marked.
#pragma once

#include <vector>

#include "plot/figure.h"
#include "solve/lesson.h"
#include "solve/report.h"

namespace sarvelina::solve {

// |Av| in dB at f for a mid-band |Av| and the poles' frequencies.
double responseDecibels(double midBandGain, const std::vector<double>& poles, double f);

plot::Figure bodeFigure(const Solution& page, const Lesson& lesson, Language language);

}  // namespace sarvelina::solve
