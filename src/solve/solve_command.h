// The sarvelina-solve command line. Exit status: 0 done, 1 a step of the
// computation failed, 2 a bad call, value or circuit file, 3 the output or
// the picture could not be written.
#pragma once

namespace sarvelina::solve {

int solveMain(int argc, char** argv);

}  // namespace sarvelina::solve
