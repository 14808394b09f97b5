/*
 * Tests the script runner end to end, as a separate process started through a shell and through
 * runScript inside the test's own process. For the shell runs, Binary keeps script, input and
 * captured streams in a scratch directory of its own, while pictures go to another one, which a
 * test can therefore check for emptiness. Status 0 means the program ended, 3 that the script ran
 * out, and 2 that the call or script was refused.
 */
#include "testing/run_script.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "backends/headless/snapshot.h"
#include "testing/scratch_directory.h"

namespace sarvelina {
namespace {

const std::string kBreakText = "*Break*\nHit any key to return to system\n";

// Single quotes stop the shell from expanding the text. A quote inside cannot be escaped there, so
// it closes the string, adds an escaped quote and opens a new string: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Throws when the path does not exist, so a vanished directory does not pass for an empty one.
bool isEmptyDirectory(const std::string& path) { return std::filesystem::is_empty(path); }

struct Outcome {
  // Exit codes are not negative, so -1 cannot be mistaken for one.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real command line in a shell, the given text on its standard input.
class Binary {
 public:
  Outcome run(const std::string& arguments, const std::string& input = "", const std::string& workingDirectory = ".") {
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // shell opens it.
    std::ofstream(io_.file("in"), std::ios::binary) << input;
    // The arguments go in unquoted so that they can be several words; callers quote the paths in
    // them. The redirections belong to the runner alone, not to cd.
    const std::string command = "cd " + quoted(workingDirectory) + " && " + quoted(SARVELINA_SCRIPT) + " " + arguments +
                                " <" + quoted(io_.file("in")) + " >" + quoted(io_.file("out")) + " 2>" +
                                quoted(io_.file("err"));
    const int raw = std::system(command.c_str());
    Outcome outcome;
    // std::system returns a wait status, from which the exit code has to be unpacked.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = contents(io_.file("out"));
    outcome.err = contents(io_.file("err"));
    return outcome;
  }

  // A script file, kept apart from the output directory.
  std::string scriptFile(const std::string& text) {
    std::ofstream(io_.file("script.txt"), std::ios::binary) << text;
    return io_.file("script.txt");
  }

 private:
  ScratchDirectory io_;
};

TEST(ScriptBinary, ProgramEndingByItselfGivesItsStatusAndEndPicture) {
  const ScratchDirectory out;
  Binary binary;
  const Outcome outcome =
      binary.run("--out " + quoted(out.path()) + " " + quoted(binary.scriptFile("{snap menu}\n9\n")));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(out.has("menu.png"));
  // The 9 ends the program without redrawing, and the line ends type nothing, so both pictures
  // must show the same page.
  EXPECT_EQ(readSnapshot(out.file("end.png")).pixels, readSnapshot(out.file("menu.png")).pixels);
}

TEST(ScriptBinary, UsedUpScriptEndsWithStatusThree) {
  const ScratchDirectory out;
  Binary binary;
  const Outcome outcome = binary.run("--out " + quoted(out.path()) + " -", "12");
  EXPECT_EQ(outcome.status, 3) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(out.has("end.png"));
}

TEST(ScriptBinary, StandardOutputCarriesExactlyTheConsoleText) {
  const ScratchDirectory out;
  Binary binary;
  // The snapshot keeps x apart from the break. Keys directly after a break are already waiting
  // when the program stops and can be discarded; x comes later and answers the prompt.
  const std::string script = "{Ctrl+Break}{snap stopped}x";
  const Outcome outcome = binary.run("--out " + quoted(out.path()) + " -", script);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kBreakText);
  EXPECT_TRUE(out.has("stopped.png"));
  EXPECT_TRUE(out.has("end.png"));
}

TEST(ScriptBinary, DefaultOutputDirectoryIsTheWorkingDirectory) {
  const ScratchDirectory out;
  Binary binary;
  EXPECT_EQ(binary.run("-", "{snap here}9", out.path()).status, 0);
  EXPECT_TRUE(out.has("here.png"));
  EXPECT_TRUE(out.has("end.png"));
}

// In the first case a valid snapshot precedes the mistake, so a runner that worked while still
// checking would leave a.png. The cases share one directory, which must still be empty after each
// of them.
TEST(ScriptBinary, BadCallsAndScriptsRunNothing) {
  const ScratchDirectory out;
  Binary binary;
  const std::string outDir = "--out " + quoted(out.path());
  const struct {
    std::string arguments;
    std::string input;
    const char* complaint;
  } cases[] = {
      {outDir + " -", "{snap a}12{Bogus}9", "unknown key name {Bogus}"},
      {outDir + " -", "9{snap a/b}", "bad snapshot name"},
      {outDir + " -", "9\xE2\x82\xAC", "U+20AC"},
      {outDir + " " + quoted(out.file("missing.txt")), "", "missing.txt"},
      {outDir + " " + quoted(out.path()), "", "directory"},
      {"--out " + quoted(out.file("nowhere")) + " -", "9", "nowhere"},
      {outDir, "9", "usage"},
      {outDir + " - -", "9", "usage"},
      {"--out", "9", "usage"},
      {"--colour " + outDir + " -", "9", "--colour"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = binary.run(c.arguments, c.input);
    EXPECT_EQ(outcome.status, 2) << c.arguments;
    EXPECT_EQ(outcome.out, "") << c.arguments;
    EXPECT_NE(outcome.err.find(c.complaint), std::string::npos) << c.arguments << " said: " << outcome.err;
    EXPECT_TRUE(isEmptyDirectory(out.path())) << c.arguments;
  }
}

TEST(RunScript, ReturnsStatusAndConsoleText) {
  const ScratchDirectory out;
  const ScriptResult stopped = runScript("{Ctrl+Break}{snap s}x", out.path());
  EXPECT_EQ(stopped.status, 0);
  EXPECT_EQ(stopped.output, kBreakText);
  const ScriptResult usedUp = runScript("", out.path());
  EXPECT_EQ(usedUp.status, 3);
  EXPECT_EQ(usedUp.output, "");
}

TEST(RunScript, RunsAgainAndAgainInOneProcessAlike) {
  const ScratchDirectory first;
  const ScratchDirectory second;
  // The second run must not see state left by the first. Whole files are compared byte for byte,
  // not just their pixels.
  for (const ScratchDirectory* dir : {&first, &second}) {
    EXPECT_EQ(runScript("{snap a}5{snap b}", dir->path()).status, 3);
  }
  for (const char* name : {"a.png", "b.png", "end.png"}) {
    EXPECT_EQ(contents(first.file(name)), contents(second.file(name))) << name;
  }
}

TEST(RunScript, ScriptErrorsAreInvalidArgumentsAndRunNothing) {
  const ScratchDirectory out;
  EXPECT_THROW(runScript("{snap early}9{Nope}", out.path()), std::invalid_argument);
  // The missing directory must be reported, not created: creating it would make the outer
  // directory non-empty below.
  EXPECT_THROW(runScript("{snap early}9", out.file("missing")), std::invalid_argument);
  EXPECT_TRUE(isEmptyDirectory(out.path()));
}

}  // namespace
}  // namespace sarvelina
