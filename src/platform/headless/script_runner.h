// The headless runner: keys come from a script, the page goes out as indexed
// PNG snapshots. Tests, benchmarks and people who want pictures use it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace sarvelina {

class FileSystem;

struct ScriptResult {
  int status = 0;      // the program's exit status (3: the script ran out)
  std::string output;  // what the program wrote to the console
};

// Runs the whole program in this process on a script (the runner's script
// language); snapshots and end.png go to outDir. A script error throws
// std::invalid_argument with the message the command line would print.
ScriptResult runScript(std::string_view script, const std::string& outDir);

// The sarvelina-script command line: [--out DIR] SCRIPT.
int scriptMain(int argc, char** argv);

}  // namespace sarvelina
