// A save killed at a random moment must leave the file whole, with its old
// contents or its new ones, and nothing beside it once the next save has run,
// on the path that replaces the file and on the one that writes over it in
// place (a directory that takes no new files).
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>

#include "backends/posix/posix_file_system.h"
#include "testing/killed_writes.h"

namespace sarvelina {
namespace {

const std::array<std::string, 2> kVersions = {
    " 50000 , 5000 , 5000 , 300 , 5000 , 12 , .025 , .7 , 200 , 47 , 47 , 600 , 100 , 0 , 0 ,",
    " 47000 , 10000 , 4700 , 1000 , 4700 , 15 , .0258 , .65 , 150 , 33 , 56 , 1200 , 1000 , 2.5 , 1 ,",
};

void save(const std::string& file, int version) {
  PosixFileSystem files;
  const auto output = files.openForWriting(file);
  output->write(kVersions[static_cast<std::size_t>(version)]);
  output->commit();
}

using SaveCrashTest = KilledWritesTest;

TEST_F(SaveCrashTest, AKilledSaveThatReplacesTheFileLeavesItWholeAndNothingBeside) {
  writeRaw(path("c.txt"), kVersions[0]);
  const KillOutcomes outcomes = killWrites(save, kVersions, "", "c.txt", false);
  std::cout << killTrials() << " kills while replacing: " << outcomes << "\n";
  expectWholeReplacements(outcomes);
}

// Writing over the file in place cannot be one step when the new contents
// are the shorter: a kill between the write and the cut leaves the new bytes
// followed by blanks (which a load skips), never by the end of the old ones.
// Nothing else may be seen, never an empty or a shorter file; a circuit file
// is less than a page, which one write puts in place whole.
TEST_F(SaveCrashTest, AKilledSaveInPlaceLeavesTheFileWholeOrAtWorstPaddedWithBlanks) {
  const std::string closed = closedFolder("closed", "closed/c.txt", kVersions[0]);
  if (!closed.empty()) GTEST_SKIP() << "No ordinary user to save in place as (" << closed << ")";
  const KillOutcomes outcomes = killWrites(save, kVersions, "closed", "closed/c.txt", true);
  std::cout << killTrials() << " kills while writing in place: " << outcomes << "\n";
  expectWholeOrPadded(outcomes, false);
}

}  // namespace
}  // namespace sarvelina
