// The schematic screens as the user reaches them: through the menu keys, and
// through the headless runner's snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "application/application.h"
#include "backends/headless/snapshot.h"
#include "program/run_program.h"
#include "testing/expected_schematics.h"
#include "testing/run_script.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

using expected::Page;

TEST(SchematicKeys, EachKeyReplacesThePageWithItsScreen) {
  struct Case {
    std::string keys;
    Page (*page)(const ComponentImages&);
    int cursorRow;
  };
  // Pairs of keys show that the last one decides the page and that nothing of the earlier screen
  // remains; a repeated key gives the same page as one press. The cursor rows follow from what
  // each list prints last: the DC list ends with a label on row 14 whose number ends the line,
  // giving 15, the AC list ends on row 12, giving 13, and the complete circuit ends with the
  // banner, giving 6.
  const Case cases[] = {
      {"", expected::defaultCompleteCircuit, 6},  // what start-up leaves
      {"1", expected::defaultCompleteCircuit, 6},  {" ", expected::defaultCompleteCircuit, 6},
      {"2", expected::defaultDcCircuit, 15},       {"3", expected::defaultAcCircuit, 13},
      {"23", expected::defaultAcCircuit, 13},      {"32", expected::defaultDcCircuit, 15},
      {"22", expected::defaultDcCircuit, 15},      {"33", expected::defaultAcCircuit, 13},
      {"21", expected::defaultCompleteCircuit, 6}, {"3 ", expected::defaultCompleteCircuit, 6},
      {"11", expected::defaultCompleteCircuit, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("keys \"" + c.keys + "\"");
    TestPlatform test;
    // The application contains the canvas, which is large, so it goes on the heap.
    auto program = std::make_unique<Application>(test.platform());
    test.type(c.keys);
    // An assertion, so that a run that ends otherwise is not compared as a picture.
    ASSERT_EQ(runProgram(*program), 3);
    EXPECT_EQ(expected::differences(program->terminal.canvas.pixels(), c.page(program->images)), "");
    EXPECT_EQ(program->terminal.canvas.foreground(), 11);
    EXPECT_EQ(program->terminal.canvas.cursor().row, c.cursorRow);
  }
}

TEST(SchematicKeys, IgnoredKeysLeaveTheScreenAsItIs) {
  struct Case {
    const char* screenKey;
    Page (*page)(const ComponentImages&);
    int cursorRow;
  };
  const Case cases[] = {
      {"1", expected::defaultCompleteCircuit, 6},
      {"2", expected::defaultDcCircuit, 15},
      {"3", expected::defaultAcCircuit, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenKey);
    TestPlatform test;
    auto program = std::make_unique<Application>(test.platform());
    test.type(c.screenKey);
    test.type("0aS\r\x1b");
    test.typeExtended(59);  // F1
    test.typeExtended(72);  // Up
    // Extended keys whose scan code is the byte of a command key: only a
    // one-character KeyString is a command.
    for (const char command : {'1', '2', '3', '9', ' '}) test.typeExtended(command);
    ASSERT_EQ(runProgram(*program), 3);
    const Canvas& canvas = program->terminal.canvas;
    EXPECT_EQ(expected::differences(canvas.pixels(), c.page(program->images)), "");
    // The screens set background 1 through palette entry 0, so a key that changed only the
    // background would show here and not in the pixels.
    EXPECT_EQ(canvas.palette()[0], 1);
    EXPECT_EQ(canvas.foreground(), 11);
    EXPECT_EQ(canvas.cursor().row, c.cursorRow);
    EXPECT_EQ(canvas.cursor().column, 1);
  }
}

// A directory for one test, emptied on construction and removed with its contents on destruction.
// The process id in the name keeps runs side by side apart; two objects given the same name in one
// process would share a directory. Copying is deleted because the first copy to go would remove
// the files under the other.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(SchematicSnapshots, RunnerPicturesShowTheThreeScreens) {
  ScratchDir dir("sarvelina-schematics");
  // The first picture is taken before any key, so it shows the page left by start-up; 2 and 3 then
  // each bring up a screen before its picture.
  const ScriptResult result = runScript("{snap complete}2{snap dc}3{snap ac}", dir.path());
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.output, "");

  // The images are the same on every start-up, so a local one gives them.
  TestPlatform test;
  auto app = std::make_unique<Application>(test.platform());
  startUp(*app);

  struct Case {
    const char* name;
    Page (*page)(const ComponentImages&);
    const char* cursor;
  };
  // The script does not ask for a picture named "end", yet one is expected, equal to the last
  // screen shown.
  const Case cases[] = {
      {"complete", expected::defaultCompleteCircuit, "6,1"},
      {"dc", expected::defaultDcCircuit, "15,1"},
      {"ac", expected::defaultAcCircuit, "13,1"},
      {"end", expected::defaultAcCircuit, "13,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot shot = readSnapshot(dir.file(std::string(c.name) + ".png"));
    EXPECT_EQ(expected::differences(shot.pixels, c.page(app->images)), "");
    EXPECT_EQ(shot.palette[0], colourRgb(1));  // the background shows blue
    EXPECT_EQ(shot.palette[15], colourRgb(15));
    EXPECT_EQ(shot.text.at("cursor"), c.cursor);
    EXPECT_EQ(shot.text.at("foreground"), "11");
    EXPECT_EQ(shot.text.at("background"), "1");
  }
}

}  // namespace
}  // namespace sarvelina
