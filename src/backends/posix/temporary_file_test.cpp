#include "backends/posix/temporary_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sarvelina
