// A save killed at a random moment must leave the file whole, with its old
// contents or its new ones, and nothing beside it once the next save has run.
//
// Each trial starts a child that saves the other of two contents over the
// file and kills it with SIGKILL after a random delay within the time a save
// takes, on the path that replaces the file and on the one that writes over
// it in place (a directory that takes no new files). SARVELINA_SAVE_TRIALS
// sets the number of trials on each path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "backends/posix/posix_file_system.h"
#include "testing/disk_test.h"

namespace sarvelina {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kShorter = " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,";
const std::string kLonger =
    " 47000 , 10000 , 4700 , 1000 , 4700 , 15 , .0258 , .65 , 150 , 33 , 56 , 1200 , 1000 , 2.5 , 1 ,";

// The child's exit statuses other than 0 (saved).
constexpr int kSaveFailed = 1;
constexpr int kNoOrdinaryUser = 3;

int trialsPerPath() {
  const char* const text = std::getenv("SARVELINA_SAVE_TRIALS");
  const int trials = text == nullptr ? 0 : std::atoi(text);
  return trials > 0 ? trials : 300;
}

struct Outcomes {
  int old = 0;
  int fresh = 0;
  int padded = 0;    // in place: killed between writing the shorter contents, padded with blanks, and the cut
  int broken = 0;    // anything else
  int failed = 0;    // the save itself reported an error
  int leftover = 0;  // a temporary file right after the kill
  int stuck = 0;     // a temporary file still there after the next save
  std::string firstBroken;
};

std::ostream& operator<<(std::ostream& out, const Outcomes& o) {
  return out << "old " << o.old << ", new " << o.fresh << ", padded with blanks, not yet cut " << o.padded << ", broken "
             << o.broken << ", save failed " << o.failed << ", temporary file after the kill " << o.leftover
             << ", temporary file after the next save " << o.stuck;
}

class SaveCrashTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    // Sleeps as short as a few microseconds, so that kills spread over the save.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
  }

  struct Child {
    pid_t pid;
    int ready;  // gets one byte just before the save starts
  };

  Child startSave(const std::string& file, const std::string& bytes, bool asOrdinaryUser) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
      ::close(ends[0]);
      if (asOrdinaryUser && !becomeOrdinaryUser()) ::_exit(kNoOrdinaryUser);
      PosixFileSystem files;
      [[maybe_unused]] const ssize_t sent = ::write(ends[1], "s", 1);
      try {
        const auto output = files.openForWriting(file);
        output->write(bytes);
        output->commit();
      } catch (const FileFailure&) {
        ::_exit(kSaveFailed);
      }
      ::_exit(0);
    }
    ::close(ends[1]);
    return {pid, ends[0]};
  }

  static void waitUntilReady(const Child& child) {
    char byte;
    [[maybe_unused]] const ssize_t got = ::read(child.ready, &byte, 1);
    ::close(child.ready);
  }

  static int exitStatus(pid_t pid) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  // How long a save takes, from the child's signal to its end: the median
  // of a few whole saves, and a quarter more so that the kills cover the end.
  Clock::duration timeOfASave(const std::string& file, bool asOrdinaryUser) {
    std::vector<Clock::duration> times;
    for (int run = 0; run < 11; ++run) {
      const Child child = startSave(file, run % 2 ? kShorter : kLonger, asOrdinaryUser);
      waitUntilReady(child);
      const Clock::time_point start = Clock::now();
      EXPECT_EQ(exitStatus(child.pid), 0);
      times.push_back(Clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    return times[5] * 5 / 4;
  }

  // Runs the trials on `file`, the only name in `directory`. On the in-place
  // path (`inPlace`) the save runs as an ordinary user.
  Outcomes killSaves(const std::string& directory, const std::string& file, bool inPlace) {
    const Clock::duration save = timeOfASave(path(file), inPlace);
    std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::int64_t> delay(0, std::chrono::nanoseconds(save).count());
    Outcomes outcomes;
    PosixFileSystem files;
    const std::string name = path(file);
    for (int trial = 0; trial < trialsPerPath(); ++trial) {
      const std::string before = readRaw(name);
      const std::string& after = before == kShorter ? kLonger : kShorter;
      const Child child = startSave(name, after, inPlace);
      waitUntilReady(child);
      const std::int64_t wait = delay(random);
      const timespec pause{static_cast<std::time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
      ::nanosleep(&pause, nullptr);
      ::kill(child.pid, SIGKILL);
      const int status = exitStatus(child.pid);
      if (status == kNoOrdinaryUser) {
        ADD_FAILURE() << "the child could not become an ordinary user";
        return outcomes;
      }
      outcomes.failed += status == kSaveFailed;

      const std::string result = readRaw(name);
      if (result == before) {
        ++outcomes.old;
      } else if (result == after) {
        ++outcomes.fresh;
      } else if (inPlace && after.size() < before.size() &&
                 result == after + std::string(before.size() - after.size(), ' ')) {
        ++outcomes.padded;
      } else {
        if (outcomes.broken++ == 0) outcomes.firstBroken = "\"" + result + "\" saving \"" + after + "\" over \"" + before + "\"";
      }
      if (result != before && result != after) writeRaw(name, kLonger);

      if (entries(directory).size() != 1) {
        ++outcomes.leftover;
        // The next save clears what the killed one left.
        const auto output = files.openForWriting(name);
        output->write(readRaw(name));
        output->commit();
        outcomes.stuck += entries(directory).size() != 1;
      }
    }
    return outcomes;
  }
};

TEST_F(SaveCrashTest, AKilledSaveThatReplacesTheFileLeavesItWholeAndNothingBeside) {
  writeRaw(path("c.txt"), kShorter);
  const Outcomes outcomes = killSaves("", "c.txt", false);
  std::cout << trialsPerPath() << " kills while replacing: " << outcomes << "\n";
  EXPECT_EQ(outcomes.broken + outcomes.padded, 0) << outcomes.firstBroken;
  EXPECT_EQ(outcomes.failed, 0);
  EXPECT_EQ(outcomes.stuck, 0);
  EXPECT_EQ(outcomes.old + outcomes.fresh, trialsPerPath());
}

// Writing over the file in place cannot be one step when the new contents
// are the shorter: a kill between the write and the cut leaves the new bytes
// followed by blanks (which a load skips), never by the end of the old ones.
// Nothing else may be seen, never an empty or a shorter file.
TEST_F(SaveCrashTest, AKilledSaveInPlaceLeavesTheFileWholeOrAtWorstPaddedWithBlanks) {
  fs::create_directory(dir_ / "closed");
  writeRaw(path("closed/c.txt"), kShorter);
  handToOrdinaryUser({"", "closed", "closed/c.txt"});
  ASSERT_EQ(::chmod(path("closed").c_str(), 0555), 0);
  const std::string closedToThem = inChildAsOrdinaryUser([&]() -> std::string {
    const int file = ::open(path("closed/c.txt").c_str(), O_WRONLY);
    if (file < 0) return "the file cannot be written";
    ::close(file);
    const int fd = ::open(path("closed/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return "";
    ::close(fd);
    ::unlink(path("closed/probe").c_str());
    return "the directory still takes new files";
  });
  if (!closedToThem.empty()) GTEST_SKIP() << "No ordinary user to save in place as (" << closedToThem << ")";

  const Outcomes outcomes = killSaves("closed", "closed/c.txt", true);
  std::cout << trialsPerPath() << " kills while writing in place: " << outcomes << "\n";
  EXPECT_EQ(outcomes.broken, 0) << outcomes.firstBroken;
  EXPECT_EQ(outcomes.failed, 0);
  EXPECT_EQ(outcomes.leftover, 0);
  EXPECT_EQ(outcomes.old + outcomes.fresh + outcomes.padded, trialsPerPath());
}

}  // namespace
}  // namespace sarvelina
