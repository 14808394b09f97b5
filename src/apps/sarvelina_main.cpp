// sarvelina: the program in an SDL2 window, its circuit files on the disk.
#include "backends/posix/posix_file_system.h"
#include "backends/sdl/window_main.h"
#include "program/run_program.h"

// The window program takes no command line.
int main() {
  sarvelina::PosixFileSystem files;
  return sarvelina::windowMain(sarvelina::runProgram, files);
}
