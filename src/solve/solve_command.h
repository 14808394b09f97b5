// The sarvelina-solve command line. Exit status: 0 done, 1 a step of the
// computation failed, 2 a bad call, value or circuit file, 3 the output or
// the picture could not be written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "present/canvas.h"

namespace sarvelina::solve {

// What the command reaches outside itself, given by its main: the disk the
// circuit file is read from, the encoder of the picture's page, and the
// writer of every file the command makes (which throws std::exception,
// naming the file, when it cannot write).
struct SolveServices {
  FileSystem& files;
  std::function<std::string(const Canvas& page)> encodePicture;
  std::function<void(std::string_view bytes, const std::string& path)> writeFile;
};

int solveMain(int argc, char** argv, const SolveServices& services);

}  // namespace sarvelina::solve
