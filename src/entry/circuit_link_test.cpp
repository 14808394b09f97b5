/*
 * Checks a link's text in both directions: what circuitLinkText writes, what readCircuitLink
 * accepts and what it refuses. Round trips are compared through circuitFileText, because a link
 * carries printed digits, not the exact bits of a float.
 */
#include "entry/circuit_link.h"

#include <gtest/gtest.h>

#include <string>

#include "circuit/circuit_model.h"
#include "entry/circuit_file.h"

namespace sarvelina {
namespace {

constexpr std::string_view kDefaultLink = "50000,5000,5000,300,5000,12,.025,.7,200,47,47,600,100,0,0";

ParameterArray defaultParameters() {
  CircuitValues values;
  GraphScales scales;
  applyDefaults(values, scales);
  ParameterArray parameters{};
  valuesToParameters(values, parameters);
  return parameters;
}

TEST(CircuitLink, CarriesTheFileNumbersAndReadsBackToTheSameFile) {
  const ParameterArray defaults = defaultParameters();
  EXPECT_EQ(circuitLinkText(defaults), kDefaultLink);
  const std::optional<ParameterArray> read = readCircuitLink(kDefaultLink);
  ASSERT_TRUE(read);
  EXPECT_EQ(circuitFileText(*read), circuitFileText(defaults));

  ParameterArray odd = defaults;
  // 12345678 has eight digits and formatNumber keeps seven: 1.234568E+07 reads back as 12345680.
  // The two floats differ but print alike, which is why the file texts are compared.
  odd[1] = 1.2345678e7f;
  odd[5] = -0.000012345f;
  odd[14] = 1e-30f;
  const std::optional<ParameterArray> again = readCircuitLink(circuitLinkText(odd));
  ASSERT_TRUE(again);
  EXPECT_EQ(circuitFileText(*again), circuitFileText(odd));
}

TEST(CircuitLink, ReadsHandWrittenNumbersAsTheFileMenuDoes) {
  const std::optional<ParameterArray> read = readCircuitLink("4.7e3,3.,-1,0,0,0,0,0,0,0,0,0,0,0,1E+2");
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)[0], 0.0f);
  EXPECT_EQ((*read)[1], 4700.0f);
  EXPECT_EQ((*read)[2], 3.0f);
  EXPECT_EQ((*read)[3], -1.0f);
  EXPECT_EQ((*read)[15], 100.0f);
}

TEST(CircuitLink, RefusesAnythingButFifteenPlainNumbers) {
  const std::string fourteen = "1,2,3,4,5,6,7,8,9,10,11,12,13,14";
  // In most cases fourteen good numbers stand in front, so that the tail decides. The last case
  // has fifteen fields of plain digits, but its 393 characters exceed the limit of 360.
  const std::string cases[] = {
      "",
      fourteen,
      fourteen + ",15,16",
      fourteen + ",",
      "," + fourteen,
      fourteen + ",1e",
      fourteen + ",--1",
      fourteen + ",.",
      fourteen + ", 15",
      fourteen + ",15 ",
      fourteen + ",0x10",
      fourteen + ",1e99",
      fourteen + ",<script>alert(1)</script>",
      fourteen + ",15&d=1",
      std::string(1'000'000, '1'),
      fourteen + "," + std::string(kLongestCircuitLink, '1'),
  };
  // Only 80 characters are shown on failure, since one case is a million long.
  for (const std::string& text : cases) EXPECT_FALSE(readCircuitLink(text)) << text.substr(0, 80);
}

}  // namespace
}  // namespace sarvelina
