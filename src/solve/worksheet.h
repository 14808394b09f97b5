// The printable worksheet (A4 pages, in points): the complete circuit as the
// program draws it, at the 4:3 shape of its screen; the values; the whole
// derivation and lesson as the text report gives them; the load lines, the
// waveforms and the frequency response. A class sheet (hideAnswers) keeps
// the circuit and the values and leaves a box for each figure instead.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "plot/scene.h"
#include "solve/lesson.h"
#include "solve/report.h"

namespace sarvelina::solve {

struct WorksheetRequest {
  const Solution& page;
  const Lesson& lesson;
  Language language = Language::Spanish;
  bool hideAnswers = false;
  std::array<std::uint32_t, 16> palette{};  // the page's colours, 0xRRGGBB
};

// The page of the complete circuit screen for these values.
std::vector<std::uint8_t> completeCircuitPixels(FileSystem& files, const CircuitValues& values);

std::vector<plot::Scene> worksheetPages(FileSystem& files, const WorksheetRequest& request);

}  // namespace sarvelina::solve
