/*
 * Runs the whole program on a test platform and checks the key loop and the banner. Keys are
 * queued before the run: key 9 ends it with status 0, and an empty queue ends it with status 3.
 * Records are read afterwards from an application the test owns.
 */
#include "core/menu.h"

#include <gtest/gtest.h>

#include "core/application.h"
#include "platform/test_platform.h"

namespace sarvelina {
namespace {

TEST(KeyLoop, NineEndsTheProgramWithStatusZero) {
  TestPlatform test;
  test.type("9");
  EXPECT_EQ(runProgram(test.platform()), 0);
  EXPECT_TRUE(test.gaveBack);
  EXPECT_EQ(test.console, "");
}

TEST(KeyLoop, UnknownKeysAreIgnored) {
  TestPlatform test;
  Application app(test.platform());
  test.type("0aS\r\x1b");
  test.typeExtended(59);  // F1
  test.typeExtended(72);  // Up
  // Nothing matches, so the loop takes them all and then finds the queue empty.
  EXPECT_EQ(runProgram(app), 3);
  EXPECT_EQ(test.keysWaiting(), 0u);
}

TEST(KeyLoop, SevenRestoresTheDefaults) {
  TestPlatform test;
  Application app(test.platform());
  test.type("7");
  app.values.R1 = 1;  // overwritten by start-up before the loop runs anyway
  EXPECT_EQ(runProgram(app), 3);
  EXPECT_EQ(app.values.R1, 50000);
  EXPECT_EQ(app.terminal.section, 10);
}

TEST(MenuBanner, LongTitleWrapsAndMenuFollowsOnRowThree) {
  TestPlatform test;
  Application app(test.platform());
  Canvas& canvas = app.terminal.canvas;
  canvas.setColours(7);
  // 19 + 38 + 29 = 86 characters, six more than a row holds: the title takes two rows, the menu
  // rows 3 to 5, and the cursor stops on 6.
  const std::string title = std::string(19, ' ') + "Analizador de Amplificadores Sarvelina" +
                            std::string(29, ' ');
  ASSERT_EQ(title.size(), 86u);
  showMenuBanner(canvas, title);
  EXPECT_EQ(canvas.foreground(), 11);
  EXPECT_EQ(canvas.cursor().row, 6);
  EXPECT_EQ(canvas.cursor().column, 1);

  // 77 characters fit on one row, so everything ends a row earlier.
  showMenuBanner(canvas, std::string(28, ' ') + "Circuito de Continua" + std::string(29, ' '));
  EXPECT_EQ(canvas.cursor().row, 5);
  EXPECT_EQ(canvas.cursor().column, 1);
}

}  // namespace
}  // namespace sarvelina
