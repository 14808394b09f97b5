/*
 * Checks how values move between the named circuit fields and the numbered slots of a file, at
 * start-up and through the two copy functions.
 */
#include "model/circuit_model.h"

#include <gtest/gtest.h>

#include "model/application.h"
#include "testing/test_platform.h"

namespace sarvelina {
namespace {

TEST(CircuitModel, StartUpFillsSlotsInFileOrder) {
  TestPlatform test;
  Application app(test.platform());
  startUp(app);
  // Slots 3 and 4 are RC then RE, and 6 and 7 are VCC then VS, the reverse of the field order.
  const ParameterArray expected = {0, 50000, 5000, 5000, 300, 5000, 12, 0.025f,
                                   0.7f, 200, 47, 47, 600, 100, 0, 0};
  EXPECT_EQ(app.parameters, expected);
  EXPECT_EQ(app.scales.CurrentScale, 25000.0f);
  EXPECT_EQ(app.scales.VoltageScale, 20.0f);
}

TEST(CircuitModel, SlotsFourteenAndFifteenSurviveBothCopies) {
  CircuitValues values;
  GraphScales scales;
  applyDefaults(values, scales);
  ParameterArray parameters{};
  // The marker values in slots 0, 14 and 15 would be lost if a copy ran past slots 1 to 13.
  parameters[0] = -1;
  parameters[14] = 7;
  parameters[15] = 8;
  valuesToParameters(values, parameters);
  EXPECT_EQ(parameters[0], -1);
  EXPECT_EQ(parameters[14], 7);
  EXPECT_EQ(parameters[15], 8);

  parameters[3] = 1234;  // RC's slot
  parameters[6] = 9;     // VCC's slot
  parametersToValues(parameters, values);
  EXPECT_EQ(values.RC, 1234);
  EXPECT_EQ(values.RE, 300);
  EXPECT_EQ(values.VCC, 9);
  EXPECT_EQ(values.VS, 0.025f);
}

}  // namespace
}  // namespace sarvelina
