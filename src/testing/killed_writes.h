// Writes killed at a random moment, for the tests of every file writer: the
// file must be whole afterwards, with its old contents or its new ones, and
// nothing may stay beside it once the next write has run.
//
// Each trial starts a child that writes the other of two versions over the
// file and kills it with SIGKILL after a random delay within the time a
// write takes. SARVELINA_SAVE_TRIALS sets the number of trials.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "testing/disk_test.h"

namespace sarvelina {

inline int killTrials() {
  const char* const text = std::getenv("SARVELINA_SAVE_TRIALS");
  const int trials = text == nullptr ? 0 : std::atoi(text);
  return trials > 0 ? trials : 300;
}

struct KillOutcomes {
  int old = 0;
  int fresh = 0;
  int padded = 0;    // in place: killed between writing the shorter contents, padded with blanks, and the cut
  int torn = 0;      // in place: killed inside the write, which the system stops at a page's end
  int broken = 0;    // anything else
  int failed = 0;    // the write itself reported an error
  int leftover = 0;  // a temporary file right after the kill
  int stuck = 0;     // a temporary file still there after the next write
  std::string firstBroken;
};

inline std::ostream& operator<<(std::ostream& out, const KillOutcomes& o) {
  return out << "old " << o.old << ", new " << o.fresh << ", padded with blanks, not yet cut " << o.padded
             << ", new up to a page's end and old after it " << o.torn << ", broken " << o.broken << ", write failed "
             << o.failed << ", temporary file after the kill " << o.leftover << ", temporary file after the next write "
             << o.stuck;
}

class KilledWritesTest : public ScratchDirectoryTest {
 protected:
  // Writes version 0 or 1 of the file's contents to the path; throws on failure.
  using Write = std::function<void(const std::string& path, int version)>;

  // The child's exit statuses other than 0 (written).
  static constexpr int kWriteFailed = 1;
  static constexpr int kNoOrdinaryUser = 3;

  void SetUp() override {
    // Sleeps as short as a few microseconds, so that kills spread over the write.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
  }

  struct Child {
    pid_t pid;
    int ready;  // gets one byte just before the write starts
  };

  static Child startWrite(const Write& write, const std::string& file, int version, bool asOrdinaryUser) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
      ::close(ends[0]);
      if (asOrdinaryUser && !becomeOrdinaryUser()) ::_exit(kNoOrdinaryUser);
      [[maybe_unused]] const ssize_t sent = ::write(ends[1], "s", 1);
      try {
        write(file, version);
      } catch (...) {
        ::_exit(kWriteFailed);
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

  // How long a write takes, from the child's signal to its end: the median
  // of a few whole writes, and a quarter more so that the kills cover the end.
  static std::chrono::steady_clock::duration timeOfAWrite(const Write& write, const std::string& file,
                                                          bool asOrdinaryUser) {
    std::vector<std::chrono::steady_clock::duration> times;
    for (int run = 0; run < 11; ++run) {
      const Child child = startWrite(write, file, run % 2, asOrdinaryUser);
      waitUntilReady(child);
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(exitStatus(child.pid), 0);
      times.push_back(std::chrono::steady_clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    return times[5] * 5 / 4;
  }

  // Runs the trials on `file`, the only name in `directory` (both in the
  // scratch folder). On the in-place path (`inPlace`) the writes run as an
  // ordinary user. `versions` are the bytes each version leaves.
  KillOutcomes killWrites(const Write& write, const std::array<std::string, 2>& versions, const std::string& directory,
                          const std::string& file, bool inPlace) {
    const std::string name = path(file);
    const auto time = timeOfAWrite(write, name, inPlace);
    std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::int64_t> delay(0, std::chrono::nanoseconds(time).count());
    KillOutcomes outcomes;
    for (int trial = 0; trial < killTrials(); ++trial) {
      const std::string before = readRaw(name);
      const int version = before == versions[0] ? 1 : 0;
      const std::string& after = versions[static_cast<std::size_t>(version)];
      const Child child = startWrite(write, name, version, inPlace);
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
      outcomes.failed += status == kWriteFailed;

      const std::string result = readRaw(name);
      if (result == before) {
        ++outcomes.old;
      } else if (result == after) {
        ++outcomes.fresh;
      } else if (inPlace && after.size() < before.size() &&
                 result == after + std::string(before.size() - after.size(), ' ')) {
        ++outcomes.padded;
      } else if (inPlace && tornAtAPage(result, before, after)) {
        ++outcomes.torn;
      } else {
        if (outcomes.broken++ == 0) {
          outcomes.firstBroken = std::to_string(result.size()) + " bytes writing " + std::to_string(after.size()) +
                                 " over " + std::to_string(before.size());
        }
      }
      if (result != before && result != after) writeRaw(name, versions[0]);

      if (entries(directory).size() != 1) {
        ++outcomes.leftover;
        // The next write clears what the killed one left.
        write(name, readRaw(name) == versions[0] ? 0 : 1);
        outcomes.stuck += entries(directory).size() != 1;
      }
    }
    return outcomes;
  }

  // Whether `result` is the new contents (padded with blanks to the old
  // length) up to the end of a memory page and the old ones after it: what
  // a kill inside one write of several pages leaves, since the system
  // stops such a write between two pages.
  static bool tornAtAPage(const std::string& result, const std::string& before, const std::string& after) {
    const std::string padded =
        after.size() < before.size() ? after + std::string(before.size() - after.size(), ' ') : after;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (std::size_t cut = page; cut < padded.size(); cut += page) {
      if (result == padded.substr(0, cut) + (cut < before.size() ? before.substr(cut) : "")) return true;
    }
    return false;
  }

  // A folder that takes no new files for the ordinary user the writes run
  // as, holding the file they may write; "" when that cannot be set up,
  // else why not.
  std::string closedFolder(const std::string& folder, const std::string& file, const std::string& contents) {
    fs::create_directory(dir_ / folder);
    writeRaw(path(file), contents);
    handToOrdinaryUser({"", folder, file});
    if (::chmod(path(folder).c_str(), 0555) != 0) return "cannot close the folder";
    return inChildAsOrdinaryUser([&]() -> std::string {
      const int fd = ::open(path(file).c_str(), O_WRONLY);
      if (fd < 0) return "the file cannot be written";
      ::close(fd);
      const std::string probe = path(folder + "/probe");
      const int made = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (made < 0) return "";
      ::close(made);
      ::unlink(probe.c_str());
      return "the folder still takes new files";
    });
  }

  // The checks every path makes of its outcomes.
  static void expectWholeReplacements(const KillOutcomes& outcomes) {
    EXPECT_EQ(outcomes.broken + outcomes.padded, 0) << outcomes.firstBroken;
    EXPECT_EQ(outcomes.failed, 0);
    EXPECT_EQ(outcomes.stuck, 0);
    EXPECT_EQ(outcomes.old + outcomes.fresh, killTrials());
  }
  // Files of more than a page written in place can be torn at a page's end
  // by a kill inside the write (`tearable`); nothing else is allowed.
  static void expectWholeOrPadded(const KillOutcomes& outcomes, bool tearable) {
    EXPECT_EQ(outcomes.broken, 0) << outcomes.firstBroken;
    if (!tearable) {
      EXPECT_EQ(outcomes.torn, 0);
    }
    EXPECT_EQ(outcomes.failed, 0);
    EXPECT_EQ(outcomes.leftover, 0);
    EXPECT_EQ(outcomes.old + outcomes.fresh + outcomes.padded + outcomes.torn, killTrials());
  }
};

}  // namespace sarvelina
