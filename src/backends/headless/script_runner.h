// The headless runner: keys come from a script, the page goes out as indexed
// PNG snapshots. Tests, benchmarks and people who want pictures use it.
//
// Command line: sarvelina-script [--out DIR] SCRIPT, SCRIPT a file or "-"
// for standard input, DIR (default ".") an existing folder that accepts new
// files. Standard output carries exactly what the program writes to its
// console, as it writes it. Exit status: the program's own (0) when it ends
// by itself, 3 when the script is used up first, 2 for a bad call, a script
// that cannot be read or is wrong, or an unusable DIR (nothing is run), 1
// when a snapshot cannot be written (the run stops there) or standard
// output fails (the run goes on to its end, snapshots and all).
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/platform.h"

namespace sarvelina {

struct ScriptResult {
  int status = 0;      // the program's exit status (3: the script ran out)
  std::string output;  // what the program wrote to the console
};

// Runs the program in this process on a script (the runner's script
// language), with its circuit files on `files`; snapshots and end.png go to
// outDir. A script error or an outDir that is not a folder accepting new
// files throws std::invalid_argument with the message the command line
// would print, before anything runs; a snapshot that cannot be written
// throws std::runtime_error.
ScriptResult runScript(std::string_view script, const std::string& outDir, ProgramMain program, FileSystem& files);

// The sarvelina-script command line: [--out DIR] SCRIPT.
int scriptMain(int argc, char** argv, ProgramMain program, FileSystem& files);

}  // namespace sarvelina
