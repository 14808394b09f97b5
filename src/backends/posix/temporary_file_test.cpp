#include "backends/posix/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/disk_test.h"

namespace sarvelina {
namespace {

using TemporaryFileTest = ScratchDirectoryTest;

// Whether it has a name while it is written or not, a temporary file is
// never taken for a leftover while it is open, and leaves nothing behind.
TEST_F(TemporaryFileTest, StaysWhileInUseAndLeavesOnlyTheFileItBecomes) {
  for (const Naming naming : {Naming::NamelessWherePossible, Naming::Named}) {
    SCOPED_TRACE(naming == Naming::Named ? "named" : "nameless");
    {
      TemporaryFile dropped;
      ASSERT_EQ(dropped.create(dir_.string(), 0600, naming), 0);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{});

    TemporaryFile temporary;
    ASSERT_EQ(temporary.create(dir_.string(), 0600, naming), 0);
    writeAll(temporary.fd(), "new");
    const std::vector<std::string> whileWritten = entries();
    if (naming == Naming::Named) {
      ASSERT_EQ(whileWritten.size(), 1u);
      EXPECT_TRUE(isTemporaryName(whileWritten[0])) << whileWritten[0];
    }
    clearLeftovers(dir_.string());
    EXPECT_EQ(entries(), whileWritten);

    temporary.moveTo(path("c.txt"));
    EXPECT_EQ(entries(), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(readRaw(path("c.txt")), "new");
    fs::remove(dir_ / "c.txt");
  }
}

// Instances saving in one directory at once each clear leftovers while the
// others write: none may take another's file, named or not, for a leftover.
TEST_F(TemporaryFileTest, SavesRunningAtOnceDoNotClearEachOthersFiles) {
  constexpr int kInstances = 4;
  constexpr int kSaves = 300;
  std::vector<pid_t> children;
  for (int instance = 0; instance < kInstances; ++instance) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int save = 0; save < kSaves; ++save) {
        TemporaryFile temporary;
        const Naming naming = (save + instance) % 2 ? Naming::Named : Naming::NamelessWherePossible;
        if (temporary.create(dir_.string(), 0600, naming) != 0) {
          ++failures;
          continue;
        }
        clearLeftovers(dir_.string());
        try {
          writeAll(temporary.fd(), "saved");
          temporary.moveTo(path("c" + std::to_string(instance)));
        } catch (const FileFailure&) {
          ++failures;
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an instance's save failed";
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"c0", "c1", "c2", "c3"}));
}

}  // namespace
}  // namespace sarvelina
