// sarvelina-solve: the circuit's solution worked out as text, JSON or CSV,
// on the disk's circuit files, with its picture encoded as the runner's
// snapshots are and written by the program's file writer.
#include <string>
#include <string_view>

#include "backends/headless/snapshot.h"
#include "backends/posix/file_writer.h"
#include "backends/posix/posix_file_system.h"
#include "solve/solve_command.h"

int main(int argc, char** argv) {
  sarvelina::PosixFileSystem files;
  const sarvelina::solve::SolveServices services{
      files, sarvelina::encodeSnapshot,
      [](std::string_view bytes, const std::string& path) { sarvelina::writeFile(path, bytes, "picture"); }};
  return sarvelina::solve::solveMain(argc, argv, services);
}
