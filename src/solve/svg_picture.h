// The solver's pictures as SVG text for a page to show inline: the load
// lines with the bias point, the output waveforms and the frequency
// response of one circuit, each 800 x 500, with the default options.
#pragma once

#include <string>

#include "circuit/circuit_model.h"
#include "solve/report.h"

namespace sarvelina::solve {

enum class PictureKind { LoadLines, Waveforms, FrequencyResponse };

// Empty when the circuit's steps cannot be computed.
std::string svgPicture(const CircuitValues& values, PictureKind kind, Language language);

}  // namespace sarvelina::solve
