// The runner as a command in a hostile setting: its standard streams closed,
// full or read by no one, an output folder it cannot use, a script of
// millions of keys. Each run is a child process whose streams are set up
// here by hand, so that a broken pipe is broken before the runner writes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/headless/snapshot.h"
#include "testing/scratch_directory.h"

namespace sarvelina {
namespace {

enum class Input { File, Pipe, Closed };
enum class Output { File, Full, Closed, BrokenPipe };

struct Launch {
  std::vector<std::string> arguments;  // after the program's name
  std::string input;                   // the text on standard input (File or Pipe)
  Input in = Input::File;
  Output out = Output::File;
  bool asNobody = false;  // run as the unprivileged user "nobody" (only when this test is root)

  Launch& with(Input how) { return in = how, *this; }
  Launch& with(Output how) { return out = how, *this; }
};

Launch launch(std::vector<std::string> arguments, std::string input = "") {
  Launch launch;
  launch.arguments = std::move(arguments);
  launch.input = std::move(input);
  return launch;
}

struct Finished {
  int status = -1;  // the exit status; 128 + the signal that killed it
  std::string out;
  std::string err;
  long peakKilobytes = 0;  // the child's peak resident memory
};

constexpr uid_t kNobody = 65534;
constexpr int kCannotStart = 127;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs in the child between fork and exec: only plain system calls.
[[noreturn]] void startChild(const Launch& launch, const ScratchDirectory& io, int pipeIn, int brokenOut) {
  // Error first and input last, so that no stream left closed is taken by a file opened here.
  ::dup2(::open(io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
  switch (launch.out) {
    case Output::File:
      ::dup2(::open(io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      break;
    case Output::Full:
      ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    case Output::Closed:
      ::close(STDOUT_FILENO);
      break;
    case Output::BrokenPipe:
      ::dup2(brokenOut, STDOUT_FILENO);
      break;
  }
  switch (launch.in) {
    case Input::File:
      ::dup2(::open(io.file("in").c_str(), O_RDONLY), STDIN_FILENO);
      break;
    case Input::Pipe:
      ::dup2(pipeIn, STDIN_FILENO);
      break;
    case Input::Closed:
      ::close(STDIN_FILENO);
      break;
  }
  std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a command
  if (launch.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    ::_exit(kCannotStart);
  }
  std::vector<char*> argv{const_cast<char*>(SARVELINA_SCRIPT)};
  for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(SARVELINA_SCRIPT, argv.data());
  ::_exit(kCannotStart);
}

Finished run(const Launch& launch) {
  const ScratchDirectory io;
  std::ofstream(io.file("in"), std::ios::binary) << launch.input;
  int feed[2] = {-1, -1};
  int broken[2] = {-1, -1};
  if (::pipe2(feed, O_CLOEXEC) != 0 || ::pipe2(broken, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  ::close(broken[0]);  // no one will ever read what goes in
  const pid_t child = ::fork();
  if (child == 0) startChild(launch, io, feed[0], broken[1]);
  ::close(feed[0]);
  ::close(broken[1]);
  if (launch.in == Input::Pipe) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // a child that stops reading is its own fault
    for (std::size_t at = 0; at < launch.input.size();) {
      const ssize_t written = ::write(feed[1], launch.input.data() + at, launch.input.size() - at);
      if (written <= 0) break;
      at += static_cast<std::size_t>(written);
    }
    std::signal(SIGPIPE, previous);
  }
  ::close(feed[1]);
  int raw = 0;
  rusage usage{};
  ::wait4(child, &raw, 0, &usage);
  Finished finished;
  finished.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  finished.out = contents(io.file("out"));
  finished.err = contents(io.file("err"));
  finished.peakKilobytes = usage.ru_maxrss;
  return finished;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ScriptBinaryFailures, StandardOutputThatFailsIsReportedAfterEverySnapshotIsWritten) {
  const struct {
    Output out;
    const char* cause;
  } cases[] = {
      {Output::Full, "No space left on device"},
      {Output::Closed, "Bad file descriptor"},
      {Output::BrokenPipe, "Broken pipe"},
  };
  for (const auto& c : cases) {
    const ScratchDirectory dir;
    // The break writes the stop texts; the key after it ends the program.
    const Finished finished = run(launch({"--out", dir.path(), "-"}, "{Ctrl+Break}{snap stopped}x").with(c.out));
    EXPECT_EQ(finished.status, 1) << c.cause << ": " << finished.err;
    EXPECT_EQ(finished.err, std::string("sarvelina-script: cannot write to standard output: ") + c.cause + "\n");
    for (const char* name : {"stopped.png", "end.png"}) {
      EXPECT_NO_THROW(readSnapshot(dir.file(name))) << c.cause << ": " << name;
    }
  }
}

TEST(ScriptBinaryFailures, ClosedStandardOutputLosesNothingWhenThereIsNothingToWrite) {
  const ScratchDirectory dir;
  const Finished finished = run(launch({"--out", dir.path(), "-"}, "12").with(Output::Closed));
  EXPECT_EQ(finished.status, 3);
  EXPECT_EQ(finished.err, "");
}

// Every refusal comes before the program starts: nothing is written.
TEST(ScriptBinaryFailures, UnusableInputsAndOutputFoldersAreRefusedBeforeAnythingRuns) {
  const ScratchDirectory dir;
  const std::string file = dir.file("plain.txt");
  std::ofstream(file) << "9";
  const std::string out = dir.file("out");
  std::filesystem::create_directory(out);
  const struct {
    Launch launch;
    std::string message;
  } cases[] = {
      {launch({"--out", out, "-"}).with(Input::Closed),
       "cannot read the script from standard input: Bad file descriptor"},
      {launch({"--out", file, "-"}, "9"), "the output path " + file + " is not a folder"},
      {launch({"--out", dir.file("missing"), "-"}, "9"),
       "the output folder " + dir.file("missing") + " does not exist"},
      {launch({"--out", file + "/below", "-"}, "9"),
       "the output folder " + file + "/below cannot be reached: Not a directory"},
      {launch({"--out", "/proc", "-"}, "9"), "the output folder /proc does not accept new files: "},
  };
  for (const auto& c : cases) {
    const Finished finished = run(c.launch);
    EXPECT_EQ(finished.status, 2) << c.message;
    EXPECT_EQ(finished.out, "") << c.message;
    EXPECT_TRUE(contains(finished.err, "sarvelina-script: " + c.message)) << finished.err;
    EXPECT_TRUE(std::filesystem::is_empty(out)) << c.message;
  }
}

// A name the disk could not take is refused with the script, before a key
// runs, without being repeated (a name of 20 MB once took 257 MB and failed
// only after the keys had run, naming a temporary file). The longest name
// that fits is written.
TEST(ScriptBinaryFailures, ASnapshotNameTooLongForAFileIsRefusedBeforeAnythingRuns) {
  const ScratchDirectory dir;
  const Finished refused = run(launch({"--out", dir.path(), "-"}, "12{snap " + std::string(2'000'000, 'n') + "}"));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "sarvelina-script: script line 1, column 3: snapshot name of 2000000 bytes: a file name holds at most 255 "
            "bytes with its \".png\"\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  const std::string longest(251, 'n');
  const Finished written = run(launch({"--out", dir.path(), "-"}, "{snap " + longest + "}{text " + longest + "}"));
  EXPECT_EQ(written.status, 3) << written.err;
  EXPECT_NO_THROW(readSnapshot(dir.file(longest + ".png")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(longest + ".txt")));
}

// A snapshot that cannot be written is told by the name the script gave it.
TEST(ScriptBinaryFailures, ASnapshotThatCannotBeWrittenIsToldByItsOwnName) {
  const ScratchDirectory dir;
  std::filesystem::create_directory(dir.file("taken.png"));
  const Finished finished = run(launch({"--out", dir.path(), "-"}, "{snap taken}x"));
  EXPECT_EQ(finished.status, 1);
  EXPECT_EQ(finished.err,
            "sarvelina-script: cannot write the snapshot " + dir.file("taken.png") + ": Is a directory\n");
}

// Root may write anywhere, so the test drops to the user "nobody" when it can.
TEST(ScriptBinaryFailures, OutputFolderWithoutWritePermissionIsRefused) {
  const ScratchDirectory dir;  // made 0700 by its owner
  const bool root = ::geteuid() == 0;
  if (!root) ::chmod(dir.path().c_str(), 0500);
  Launch refused = launch({"--out", dir.path(), "-"}, "9");
  refused.asNobody = root;
  const Finished finished = run(refused);
  ::chmod(dir.path().c_str(), 0700);
  if (finished.status == kCannotStart) GTEST_SKIP() << "the user nobody cannot run " << SARVELINA_SCRIPT;
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.err,
            "sarvelina-script: the output folder " + dir.path() + " does not accept new files: Permission denied\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The script is checked whole before it runs, but its items are not all
// held: ten million keys once took some 730 MB.
TEST(ScriptBinaryFailures, MemoryStaysWithinTheScriptsOwnSizeAndAFewMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory hides the runner's";
#endif
  const ScratchDirectory dir;
  const std::string script(10'000'000, 'z');  // keys the main menu refuses, so the program never ends
  const long scriptKilobytes = static_cast<long>(script.size() / 1024);
  const long baseline = run(launch({"--out", dir.path(), "-"}, "z")).peakKilobytes;
  const ScratchDirectory io;
  const std::string file = io.file("long.txt");
  std::ofstream(file, std::ios::binary) << script;
  for (const Launch& source :
       {launch({"--out", dir.path(), file}), launch({"--out", dir.path(), "-"}, script).with(Input::Pipe)}) {
    const Finished finished = run(source);
    EXPECT_EQ(finished.status, 3) << finished.err;
    EXPECT_LE(finished.peakKilobytes - baseline, scriptKilobytes + 4 * 1024) << source.arguments.back();
  }
}

}  // namespace
}  // namespace sarvelina
