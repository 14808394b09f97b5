// sarvelina-solve: the circuit's solution worked out as text, JSON or CSV,
// on the disk's circuit files, with its picture written as the runner's
// snapshots are.
#include "backends/headless/snapshot.h"
#include "backends/posix/posix_file_system.h"
#include "solve/solve_command.h"

int main(int argc, char** argv) {
  sarvelina::PosixFileSystem files;
  const sarvelina::solve::SolveServices services{files, sarvelina::writeSnapshot};
  return sarvelina::solve::solveMain(argc, argv, services);
}
