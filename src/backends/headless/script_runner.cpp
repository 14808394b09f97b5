#include "backends/headless/script_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "backends/headless/script.h"
#include "backends/headless/scripted_platform.h"

namespace sarvelina {

namespace {

constexpr std::string_view kUsage = "usage: sarvelina-script [--out DIR] SCRIPT   (SCRIPT may be - for standard input)\n";

// A command line that does not say what to run.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

void checkOutputDirectory(const std::string& outDir) {
  std::error_code error;
  if (!std::filesystem::is_directory(outDir, error)) {
    throw std::invalid_argument("the output directory " + outDir + " does not exist");
  }
}

struct Run {
  ScriptResult result;
  std::optional<std::string> failure;
};

// Checks everything before the program starts, then runs it to its end.
Run runChecked(std::string_view scriptText, const std::string& outDir, const ProgramMain program,
               FileSystem& files) {
  Script script = parseScript(scriptText);
  checkOutputDirectory(outDir);
  ScriptedPlatform backend(std::move(script), outDir, files);
  Run run;
  run.result.status = program(backend.platform());
  run.result.output = backend.output();
  run.failure = backend.failure();
  return run;
}

std::string readScript(const std::string& source) {
  if (source == "-") {
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) throw std::invalid_argument("cannot read the script from standard input");
    return text;
  }
  std::error_code error;
  if (std::filesystem::is_directory(source, error)) {
    throw std::invalid_argument("the script " + source + " is a directory");
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::invalid_argument("cannot open the script " + source);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::invalid_argument("cannot read the script " + source);
  return text;
}

struct Arguments {
  std::string outDir = ".";
  std::string script;
  bool help = false;
};

Arguments parseArguments(int argc, char** argv) {
  Arguments arguments;
  std::optional<std::string> script;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--out") {
      if (i + 1 >= argc) throw UsageError("--out needs a directory");
      arguments.outDir = argv[++i];
    } else if (options && (argument == "--help" || argument == "-h")) {
      arguments.help = true;
    } else if (options && argument == "--") {
      options = false;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      throw UsageError("unknown option " + argument);
    } else if (script) {
      throw UsageError("only one script can be run");
    } else {
      script = argument;
    }
  }
  if (!script && !arguments.help) throw UsageError("no script given");
  if (script) arguments.script = *script;
  return arguments;
}

}  // namespace

ScriptResult runScript(std::string_view script, const std::string& outDir, const ProgramMain program,
                       FileSystem& files) {
  Run run = runChecked(script, outDir, program, files);
  if (run.failure) throw std::runtime_error(*run.failure);
  return run.result;
}

int scriptMain(int argc, char** argv, const ProgramMain program, FileSystem& files) {
  Run run;
  try {
    const Arguments arguments = parseArguments(argc, argv);
    if (arguments.help) {
      std::cout << kUsage;
      return 0;
    }
    run = runChecked(readScript(arguments.script), arguments.outDir, program, files);
  } catch (const UsageError& error) {
    std::cerr << "sarvelina-script: " << error.what() << '\n' << kUsage;
    return 2;
  } catch (const std::invalid_argument& error) {
    std::cerr << "sarvelina-script: " << error.what() << '\n';
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "sarvelina-script: " << error.what() << '\n';
    return kRunnerFailed;
  }
  std::cout.write(run.result.output.data(), static_cast<std::streamsize>(run.result.output.size()));
  std::cout.flush();
  if (run.failure) {
    std::cerr << "sarvelina-script: " << *run.failure << '\n';
    return kRunnerFailed;
  }
  return run.result.status;
}

}  // namespace sarvelina
