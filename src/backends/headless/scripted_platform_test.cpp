#include "backends/headless/scripted_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/headless/snapshot.h"
#include "device/canvas.h"
#include "platform/program_end.h"
#include "testing/scratch_directory.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

// Drives the backend as the program does: every look at the keyboard shows
// the page first, and a look that finds nothing idles. Each key taken moves
// the page's cursor one column on, so a snapshot tells how many keys the
// program had taken when it was written.
class Driver {
 public:
  Driver(const std::string& script, const std::string& dir) : backend_(Script(script), dir, files_, console_) {}

  KeyEvent look() {
    backend_.present(page_);
    KeyEvent event = backend_.take();
    if (event.kind == KeyEvent::Kind::None) backend_.idle();
    if (event.kind == KeyEvent::Kind::Key) ++page_.cursor().column;
    return event;
  }
  // The status the run ends with when the program keeps looking.
  int lookUntilEnd() {
    try {
      for (;;) look();
    } catch (const ProgramEnd& end) {
      return end.status;
    }
  }

  ScriptedPlatform& backend() { return backend_; }
  Canvas& page() { return page_; }
  const std::string& output() const { return console_.text(); }

 private:
  NoFileSystem files_;
  CollectedConsole console_;
  ScriptedPlatform backend_;
  Canvas page_;
};

std::string cursorIn(const ScratchDirectory& dir, const std::string& name) {
  return readSnapshot(dir.file(name)).text.at("cursor");
}

TEST(ScriptedPlatform, KeysBeforeTheFirstEventAreAllWaitingAtTheStart) {
  const ScratchDirectory dir;
  Driver driver("abc{snap s}de", dir.path());
  EXPECT_EQ(driver.backend().keysWaiting(), 3u);
  EXPECT_EQ(driver.look().code, "a");
  EXPECT_EQ(driver.look().code, "b");
  EXPECT_EQ(driver.look().code, "c");
  EXPECT_FALSE(dir.has("s.png"));
}

TEST(ScriptedPlatform, SnapshotComesWhenTheKeysBeforeItAreTakenAndReleasesTheNext) {
  const ScratchDirectory dir;
  Driver driver("ab{snap s}cd", dir.path());
  driver.look();
  driver.look();
  EXPECT_EQ(driver.backend().keysWaiting(), 0u);  // c and d are held back
  EXPECT_FALSE(dir.has("s.png"));
  const KeyEvent next = driver.look();
  EXPECT_EQ(next.kind, KeyEvent::Kind::Key);
  EXPECT_EQ(next.code, "c");
  EXPECT_EQ(cursorIn(dir, "s.png"), "1,3");  // two keys taken, not the third
  EXPECT_EQ(driver.backend().keysWaiting(), 1u);
}

TEST(ScriptedPlatform, ExtendedKeysComeAsOneEvent) {
  const ScratchDirectory dir;
  Driver driver("{F1}{Enter}", dir.path());
  EXPECT_EQ(driver.look().code, std::string("\0\x3B", 2));
  EXPECT_EQ(driver.look().code, "\r");
}

TEST(ScriptedPlatform, SnapshotsInARowAreWrittenInOneLook) {
  const ScratchDirectory dir;
  Driver driver("{snap x}{snap y}a", dir.path());
  EXPECT_EQ(driver.look().code, "a");
  EXPECT_TRUE(dir.has("x.png"));
  EXPECT_TRUE(dir.has("y.png"));
  EXPECT_EQ(driver.lookUntilEnd(), 3);
  EXPECT_FALSE(dir.has("end.png"));  // written only when the display is given back
}

TEST(ScriptedPlatform, ASnapshotNamedAgainReplacesTheEarlierFile) {
  const ScratchDirectory dir;
  Driver driver("{snap x}ab{snap x}", dir.path());
  EXPECT_EQ(driver.lookUntilEnd(), 3);
  EXPECT_EQ(cursorIn(dir, "x.png"), "1,3");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no leftovers
}

TEST(ScriptedPlatform, DiscardingWaitingKeysDoesNotAdvanceTheScript) {
  const ScratchDirectory dir;
  Driver driver("abc{snap s}d", dir.path());
  driver.look();
  driver.backend().discardWaiting();
  EXPECT_EQ(driver.backend().keysWaiting(), 0u);
  EXPECT_FALSE(dir.has("s.png"));
  EXPECT_EQ(driver.look().code, "d");
  EXPECT_EQ(cursorIn(dir, "s.png"), "1,2");
}

TEST(ScriptedPlatform, BreakComesOnceTheKeysBeforeItAreTakenAndTheKeysAfterItWait) {
  const ScratchDirectory dir;
  Driver driver("a{Ctrl+Break}bc{snap s}d", dir.path());
  EXPECT_EQ(driver.backend().keysWaiting(), 1u);
  EXPECT_EQ(driver.look().code, "a");
  EXPECT_EQ(driver.look().kind, KeyEvent::Kind::Break);
  EXPECT_EQ(driver.backend().keysWaiting(), 2u);  // typed ahead with the break
  driver.backend().discardWaiting();              // as the stop does
  EXPECT_EQ(driver.look().code, "d");
  EXPECT_TRUE(dir.has("s.png"));
}

TEST(ScriptedPlatform, BreakIsNotDroppedWithTheKeysBeforeIt) {
  const ScratchDirectory dir;
  Driver driver("ab{Ctrl+Break}", dir.path());
  driver.backend().discardWaiting();
  EXPECT_EQ(driver.look().kind, KeyEvent::Kind::Break);
}

TEST(ScriptedPlatform, UsedUpScriptEndsWithStatusThreeAndGiveBackWritesEnd) {
  const ScratchDirectory dir;
  Driver driver("a", dir.path());
  driver.look();
  EXPECT_EQ(driver.lookUntilEnd(), kScriptUsedUp);
  EXPECT_EQ(driver.lookUntilEnd(), kScriptUsedUp);  // and again if asked again
  EXPECT_FALSE(dir.has("end.png"));
  driver.page().setColours(14, 1);
  driver.backend().giveBack(driver.page());
  const Snapshot end = readSnapshot(dir.file("end.png"));
  EXPECT_EQ(end.text.at("cursor"), "1,2");
  EXPECT_EQ(end.text.at("background"), "1");
}

TEST(ScriptedPlatform, ConsoleTextIsCollectedAsWrittenAndPausesCostNothing) {
  const ScratchDirectory dir;
  Driver driver("", dir.path());
  Platform& platform = driver.backend().platform();
  platform.console.write("*Break*");
  platform.console.write("\nHit any key\n");
  platform.console.beep();
  platform.clock.pause(60'000);  // a minute, were it real
  EXPECT_EQ(driver.output(), "*Break*\nHit any key\n");
}

TEST(ScriptedPlatform, ASnapshotThatCannotBeWrittenStopsTheRun) {
  const ScratchDirectory dir;
  const std::string gone = dir.file("gone");
  std::filesystem::create_directory(gone);
  Driver driver("a{snap s}b", gone);
  std::filesystem::remove(gone);
  driver.look();
  EXPECT_EQ(driver.lookUntilEnd(), kRunnerFailed);
  ASSERT_TRUE(driver.backend().failure());
  EXPECT_NE(driver.backend().failure()->find("gone"), std::string::npos);
  driver.backend().giveBack(driver.page());  // writes nothing more after a failure
  EXPECT_FALSE(std::filesystem::exists(gone));
}

}  // namespace
}  // namespace sarvelina
