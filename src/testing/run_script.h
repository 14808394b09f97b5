// For tests: the runner's whole run, in this process, of the real program
// with its circuit files on the disk, as sarvelina-script runs it.
#pragma once

#include <string>
#include <string_view>

#include "backends/headless/script_runner.h"
#include "backends/posix/posix_file_system.h"
#include "program/run_program.h"

namespace sarvelina {

inline ScriptResult runScript(std::string_view script, const std::string& outDir) {
  PosixFileSystem files;
  return runScript(script, outDir, runProgram, files);
}

}  // namespace sarvelina
