// sarvelina-web: the program on a web page, its circuit files in the browser's storage.
#include "backends/posix/posix_file_system.h"
#include "backends/web/web_main.h"
#include "program/run_program.h"

// The browser program takes no command line.
int main() {
  // The stored folder is a folder of the runtime's own POSIX file system.
  sarvelina::PosixFileSystem folder;
  return sarvelina::webMain(sarvelina::runProgram, folder);
}
