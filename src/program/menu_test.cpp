#include "program/menu.h"

#include <gtest/gtest.h>

#include "application/application.h"
#include "program/run_program.h"
#include "testing/expected_schematics.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

TEST(KeyLoop, NineEndsTheProgramWithStatusZero) {
  TestPlatform test;
  Application app(test.platform());
  test.type("29");
  EXPECT_EQ(runProgram(app), 0);
  EXPECT_TRUE(test.gaveBack);
  EXPECT_EQ(test.console, "");
  EXPECT_EQ(app.terminal.stopLine, 190);  // the end's own line number, not the loop's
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

TEST(KeyLoop, SevenRestoresTheDefaultsAfterOtherValues) {
  TestPlatform test;
  Application app(test.platform());
  // Key 6 with ten other values (R1, R2, RC, RE, RL, HFE, VCC, VS, C1, C2),
  // confirmed; then key 5 writes VBE, and key 7.
  test.type("61\r2\r3\r4\r5\r6\r7\r8\r9\r10\rS");
  test.type("5 7");
  app.parameters[14] = 14;
  app.parameters[15] = 15;
  EXPECT_EQ(runProgram(app), 3);

  CircuitValues defaults;
  GraphScales scales;
  applyDefaults(defaults, scales);
  const float CircuitValues::*fields[] = {
      &CircuitValues::R1,          &CircuitValues::R2, &CircuitValues::RE,  &CircuitValues::RC,
      &CircuitValues::RL,          &CircuitValues::VS, &CircuitValues::VCC, &CircuitValues::VBE,
      &CircuitValues::HFE,         &CircuitValues::C1, &CircuitValues::C2,  &CircuitValues::ExtraValue1,
      &CircuitValues::ExtraValue2,
  };
  for (const auto field : fields) EXPECT_EQ(app.values.*field, defaults.*field);
  const ParameterArray expected = {0, 50000, 5000, 5000, 300, 5000, 12, 0.025f, 0.7f, 200, 47, 47, 600, 100, 14, 15};
  EXPECT_EQ(app.parameters, expected);
  EXPECT_EQ(expected::differences(app.terminal.canvas.pixels(), expected::defaultCompleteCircuit(app.images)), "");
  EXPECT_EQ(app.terminal.stopLine, 10);
}

}  // namespace
}  // namespace sarvelina
