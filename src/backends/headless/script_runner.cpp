#include "backends/headless/script_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "backends/headless/output_folder.h"
#include "backends/headless/script.h"
#include "backends/headless/script_input.h"
#include "backends/headless/scripted_platform.h"
#include "backends/headless/standard_output.h"

namespace sarvelina {

namespace {

constexpr std::string_view kUsage =
    "usage: sarvelina-script [--out DIR] SCRIPT   (SCRIPT may be - for standard input)\n";

// A command line that does not say what to run.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Which of standard input, output and error were closed at the start. Each
// closed one is opened on /dev/null, so that no file the run opens later
// (a snapshot, a circuit file) takes its number and receives console text
// or gives its bytes as the script.
struct ClosedStreams {
  bool input = false;
  bool output = false;
};

ClosedStreams holdClosedStreams() {
  bool closed[3] = {};
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    closed[fd] = true;
    // The lowest free number is this one: the streams below it are open now.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) ::close(null);
  }
  return {closed[STDIN_FILENO], closed[STDOUT_FILENO]};
}

// One line on standard error, named as the runner. The streams library is
// not used for it: setting up its standard streams and locale cost about a
// tenth of a millisecond at every start, for a message most runs never write.
void complain(std::string_view what) { writeStandardError("sarvelina-script: " + std::string(what) + "\n"); }

struct Run {
  int status = 0;
  std::optional<std::string> failure;  // a snapshot that could not be written
};

// Runs a checked script to the program's end, the console text to console.
Run runChecked(Script script, const std::string& outDir, const ProgramMain program, FileSystem& files,
               Console& console) {
  ScriptedPlatform backend(std::move(script), outDir, files, console);
  Run run;
  run.status = program(backend.platform());
  run.failure = backend.failure();
  return run;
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
  checkOutputFolder(outDir);
  CollectedConsole console;
  const Run run = runChecked(Script(std::string(script)), outDir, program, files, console);
  if (run.failure) throw std::runtime_error(*run.failure);
  return {run.status, console.text()};
}

int scriptMain(int argc, char** argv, const ProgramMain program, FileSystem& files) {
  // A reader that goes away early is a failed write, reported at the end
  // like any other, not a signal that kills the run before its snapshots.
  std::signal(SIGPIPE, SIG_IGN);
  const ClosedStreams closed = holdClosedStreams();
  StandardOutput output(closed.output);
  Run run;
  try {
    const Arguments arguments = parseArguments(argc, argv);
    if (arguments.help) {
      output.write(kUsage);
    } else {
      checkOutputFolder(arguments.outDir);
      Script script(readScriptText(arguments.script, closed.input));
      run = runChecked(std::move(script), arguments.outDir, program, files, output);
    }
  } catch (const UsageError& error) {
    complain(error.what());
    writeStandardError(kUsage);
    return 2;
  } catch (const std::invalid_argument& error) {
    complain(error.what());
    return 2;
  } catch (const std::exception& error) {
    complain(error.what());
    return kRunnerFailed;
  }
  int status = run.status;
  for (const std::optional<std::string>& failure : {run.failure, output.failure()}) {
    if (!failure) continue;
    complain(*failure);
    status = kRunnerFailed;
  }
  return status;
}

}  // namespace sarvelina
