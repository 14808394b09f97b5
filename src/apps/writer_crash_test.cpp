// The runner's snapshots and sarvelina-solve's plots, killed at a random
// moment while they are written, as the circuit save is: the file is left
// with its old contents or its new ones, never mixed, and nothing stays
// beside it once the next write has run. Pictures are more than a page, and
// a write of several pages over a file in place (a folder that takes no new
// files) can be stopped by a kill at the end of one of them: the only mixed
// file allowed, new up to a page's end and old after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backends/cairo/cairo_renderer.h"
#include "backends/headless/snapshot.h"
#include "backends/posix/file_writer.h"
#include "backends/posix/posix_file_system.h"
#include "device/canvas.h"
#include "solve/solve_command.h"
#include "testing/killed_writes.h"

namespace sarvelina {
namespace {

// Two pages whose pictures differ in length, so that the in-place path
// writes a shorter file over a longer one half of the time.
Canvas page(int version) {
  Canvas canvas;
  if (version == 1) canvas.fillBox({10, 10}, {600, 180}, 14);
  return canvas;
}

void snapshot(const std::string& path, int version) { writeSnapshot(page(version), path); }

// sarvelina-solve in this process, with the services its main hands it;
// its report goes nowhere.
void plot(const std::string& path, int version) {
  PosixFileSystem files;
  const solve::SolveServices services{
      files,
      encodeSnapshot,
      [](std::string_view bytes, const std::string& target) { writeFile(target, bytes, "picture"); },
      {renderPng, renderPdf},
      {}};
  std::vector<std::string> arguments = {"sarvelina-solve", "--plot", path};
  if (version == 1) arguments.insert(arguments.end(), {"--set", "RC=2000", "--set", "RL=800"});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  std::fflush(stdout);
  const int kept = ::dup(STDOUT_FILENO);
  ::dup2(::open("/dev/null", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
  const int status = solve::solveMain(static_cast<int>(argv.size()), argv.data(), services);
  std::fflush(stdout);
  ::dup2(kept, STDOUT_FILENO);
  ::close(kept);
  if (status != 0) throw std::runtime_error("sarvelina-solve ended with " + std::to_string(status));
}

class WriterCrashTest : public KilledWritesTest {
 protected:
  // What each version leaves, written once beforehand.
  std::array<std::string, 2> versionsOf(const Write& write) {
    std::array<std::string, 2> versions;
    for (int version = 0; version < 2; ++version) {
      write(path("sample.png"), version);
      versions[static_cast<std::size_t>(version)] = readRaw(path("sample.png"));
    }
    fs::remove(dir_ / "sample.png");
    EXPECT_NE(versions[0].size(), versions[1].size());
    return versions;
  }

  void killWhileReplacing(const char* what, const Write& write) {
    const auto versions = versionsOf(write);
    writeRaw(path("p.png"), versions[0]);
    const KillOutcomes outcomes = killWrites(write, versions, "", "p.png", false);
    std::cout << killTrials() << " kills of the " << what << " while replacing: " << outcomes << "\n";
    expectWholeReplacements(outcomes);
  }

  void killInPlace(const char* what, const Write& write) {
    const auto versions = versionsOf(write);
    const std::string closed = closedFolder("closed", "closed/p.png", versions[0]);
    if (!closed.empty()) GTEST_SKIP() << "No ordinary user to write in place as (" << closed << ")";
    const KillOutcomes outcomes = killWrites(write, versions, "closed", "closed/p.png", true);
    std::cout << killTrials() << " kills of the " << what << " while writing in place: " << outcomes << "\n";
    expectWholeOrPadded(outcomes, true);
  }
};

TEST_F(WriterCrashTest, AKilledSnapshotLeavesTheOldFileOrTheNewOneAndNothingBeside) {
  killWhileReplacing("snapshot", snapshot);
}

TEST_F(WriterCrashTest, AKilledSnapshotInPlaceLeavesTheFileWholeOrPaddedWithBlanks) {
  killInPlace("snapshot", snapshot);
}

TEST_F(WriterCrashTest, AKilledPlotLeavesTheOldFileOrTheNewOneAndNothingBeside) { killWhileReplacing("plot", plot); }

TEST_F(WriterCrashTest, AKilledPlotInPlaceLeavesTheFileWholeOrPaddedWithBlanks) { killInPlace("plot", plot); }

// A picture padded with blanks by a killed write in place still reads as the picture.
TEST_F(WriterCrashTest, APictureFollowedByBlanksStillReads) {
  writeRaw(path("padded.png"), encodeSnapshot(page(1)) + std::string(3000, ' '));
  EXPECT_EQ(readSnapshot(path("padded.png")).pixel(100, 100), 14);
}

}  // namespace
}  // namespace sarvelina
