/*
 * Copies the defaults into the array and back with two slots changed, checking that slots 0, 14
 * and 15 stay untouched and that values land by the file's order.
 */
#include "circuit/circuit_model.h"

#include <gtest/gtest.h>

namespace sarvelina {
namespace {

TEST(CircuitModel, SlotsFourteenAndFifteenSurviveBothCopies) {
  CircuitValues values;
  GraphScales scales;
  applyDefaults(values, scales);
  ParameterArray parameters{};
  parameters[0] = -1;
  parameters[14] = 7;
  parameters[15] = 8;
  valuesToParameters(values, parameters);
  EXPECT_EQ(parameters[0], -1);
  EXPECT_EQ(parameters[14], 7);
  EXPECT_EQ(parameters[15], 8);

  // RE and VS must keep their defaults, which would expose a swapped slot order.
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
