// sarvelina-web: the program on a web page, its circuit files in the browser's storage.
#include "backends/web/web_main.h"
#include "program/run_program.h"

// The browser program takes no command line.
int main() { return sarvelina::webMain(sarvelina::runProgram); }
