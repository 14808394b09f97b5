// The words of the pictures in each language, and the units as a slide
// writes them (Ω, µF).
#pragma once

#include <string>
#include <string_view>

#include "solve/report.h"

namespace sarvelina::solve {

struct PictureWords {
  std::string_view loadLines, loadLinesOfSweep;
  std::string_view staticLine, dynamicLine, activePoint, outsidePoint;
  std::string_view active, saturation, cutOff;
  std::string_view from, to, values, logarithmic;
  std::string_view quiescentCurrents, quiescentVoltages, point, region;
  std::string_view firstToLast;
  // The waveforms.
  std::string_view waveTitle, peak, input, bypassed, unbypassed, periods, undistorted, clipped, noAmplification;
  // The frequency response.
  std::string_view bodeTitle, frequency, gain, midBand, lowerCutoff;
};

const PictureWords& pictureWords(Language language);
std::string_view regionWord(const PictureWords& words, Region region);

// "Ω" for the prompts' "Ohms", "µF" for "uf"; others as they are.
std::string_view unitSymbol(std::string_view unit);
// "R1 = 50000 Ω": a value as the page prints it, with its unit.
std::string valueText(std::string_view name, float value, std::string_view unit);

}  // namespace sarvelina::solve
