// The sarvelina-solve command line. Exit status: 0 done, 1 a step of the
// computation failed, 2 a bad call, value or circuit file, 3 the output or
// the picture could not be written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "device/canvas.h"
#include "platform/files.h"
#include "solve/picture_file.h"

namespace sarvelina::solve {

// What the command reaches outside itself, given by its main: the disk the
// circuit file is read from, the encoder of the page-style picture's page,
// the writer of every file the command makes (which throws std::exception,
// naming the file, when it cannot write), and the renderers of PNG and PDF
// pictures.
struct SolveServices {
  FileSystem& files;
  std::function<std::string(const Canvas& page)> encodePicture;
  FileWriter writeFile;
  SceneRenderers renderers;
  std::array<std::uint32_t, 16> pagePalette{};  // 0xRRGGBB of the page's colours, for the worksheet's circuit
};

int solveMain(int argc, char** argv, const SolveServices& services);

}  // namespace sarvelina::solve
