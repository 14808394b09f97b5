/*
 * Checks jsonDocument on the default circuit, by its opening, one figure and the last newline, and
 * on a circuit whose first step fails, by the whole text.
 */
#include "solve/json_document.h"

#include <gtest/gtest.h>

#include "solve/circuit_inputs.h"

namespace sarvelina::solve {
namespace {

TEST(JsonDocument, IsTheSolversDocumentOrTheFailedStep) {
  const std::string document = jsonDocument(defaultCircuit());
  EXPECT_EQ(document.rfind("{\"schema\":", 0), 0u) << document;
  EXPECT_NE(document.find("\"name\":\"ICQ\""), std::string::npos);
  EXPECT_EQ(document.back(), '\n');

  // With R1 + R2 = 0 no figure is written: the error follows the schema directly.
  CircuitValues open = defaultCircuit();
  open.R1 = 0;
  open.R2 = 0;
  EXPECT_EQ(jsonDocument(open), "{\"schema\":2,\n\"error\":{\"step\":\"VTH\",\"message\":\"Overflow\"}}\n");
}

}  // namespace
}  // namespace sarvelina::solve
