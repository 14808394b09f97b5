// The sarvelina-solve command line. Exit status: 0 done, 1 a step of the
// computation failed, 2 a bad call, value or circuit file, 3 the output or
// the picture could not be written.
#pragma once

#include <functional>
#include <string>

#include "platform/files.h"
#include "device/canvas.h"

namespace sarvelina::solve {

// What the command reaches outside itself, given by its main: the disk the
// circuit file is read from, and the writer of the picture (which throws
// std::exception when it cannot write).
struct SolveServices {
  FileSystem& files;
  std::function<void(const Canvas& page, const std::string& path)> writePicture;
};

int solveMain(int argc, char** argv, const SolveServices& services);

}  // namespace sarvelina::solve
