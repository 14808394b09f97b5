// sarvelina-script: the program on keys from a script, its pages written as
// PNG snapshots, its circuit files on the disk.
#include "backends/headless/script_runner.h"
#include "backends/posix/posix_file_system.h"
#include "program/run_program.h"

int main(int argc, char** argv) {
  sarvelina::PosixFileSystem files;
  return sarvelina::scriptMain(argc, argv, sarvelina::runProgram, files);
}
