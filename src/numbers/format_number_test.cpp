#include "numbers/format_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace sarvelina {
namespace {

struct Case {
  float value;
  const char* text;
};

TEST(FormatNumber, WorkedExamples) {
  // clang-format off
  const Case cases[] = {
      {50000.0f, " 50000"},          {0.0000001f, " .0000001"},
      {5000.0f, " 5000"},            {0.00000015f, " 1.5E-07"},
      {12.0f, " 12"},                {0.0000123f, " .0000123"},
      {200.0f, " 200"},              {0.00001234f, " 1.234E-05"},
      {0.025f, " .025"},             {0.1234567f, " .1234567"},
      {0.7f, " .7"},                 {0.01234567f, " 1.234567E-02"},
      {0.0f, " 0"},                  {1.0f / 3.0f, " .3333333"},
      {-1.5f, "-1.5"},               {2.0f / 3.0f, " .6666667"},
      {-0.025f, "-.025"},            {1234567.0f, " 1234567"},
      {0.001f, " .001"},             {9999999.0f, " 9999999"},
      {0.0020005f, " .0020005"},     {10000000.0f, " 1E+07"},
      {4545.4545f, " 4545.455"},     {12345678.0f, " 1.234568E+07"},
      {-1234.5678f, "-1234.568"},    {0.002123456789f, " 2.123457E-03"},
      {100000.0f, " 100000"},        {0.00099999997f, " 9.999999E-04"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, ZerosAndTheEndsOfTheRange) {
  const Case cases[] = {
      {-0.0f, " 0"},
      {FLT_MAX, " 3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {FLT_MIN, " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
      {std::bit_cast<float>(std::uint32_t{0x007FFFFF}), " 1.175494E-38"},  // largest denormal
      {std::bit_cast<float>(std::uint32_t{0x00000003}), " 4.203895E-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, PlainAndExponentFormBoundaries) {
  const Case cases[] = {
      // Seven digits before the point still print plainly, eight do not.
      {1000000.0f, " 1000000"},
      {123456.7f, " 123456.7"},
      {1.5e10f, " 1.5E+10"},
      {-2.5e7f, "-2.5E+07"},
      // The last digit may stand seventh after the point, not eighth.
      {0.00000001f, " 1E-08"},
      {0.0000015f, " .0000015"},
      {-1.5e-10f, "-1.5E-10"},
      {0.5f, " .5"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {1.25e-30f, " 1.25E-30"},
      {1e30f, " 1E+30"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, RoundingCarriesThroughNinesAndChangesForm) {
  // Floats whose first seven digits are nines and whose eighth is 5 or more:
  // the carry runs out of the first digit and the exponent grows, which can
  // bring an exponent-form number into the plain form.
  const Case cases[] = {
      {0.009999999776482582f, " .01"},      // 9.99999977...E-03
      {9.999999747378752e-06f, " .00001"},  // 9.99999974...E-06
      {9.999999974752427e-07f, " .000001"},
      {9.99999993922529e-09f, " 1E-08"},
      {99999997952.0f, " 1E+11"},
      {999999995904.0f, " 1E+12"},
      {-9.999999680285692e+37f, "-1E+38"},
      // Nines that do not carry.
      {0.99999994f, " .9999999"},
      {99999.992f, " 99999.99"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, AnExactHalfRoundsUpInMagnitude) {
  // These are held exactly with eight digits, the last a 5: they round up,
  // where a round-half-even conversion would keep the even seventh digit.
  EXPECT_EQ(formatNumber(1234.5625f), " 1234.563");
  EXPECT_EQ(formatNumber(-1234.5625f), "-1234.563");
  EXPECT_EQ(formatNumber(8.4765625f), " 8.476563");
}

TEST(FormatNumber, NeverAValueThatIsNotFinite) {
  EXPECT_EQ(formatNumber(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(formatNumber(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(formatNumber(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

// The significant digits a text shows and the decimal exponent of the last.
struct ShownDigits {
  std::string digits;
  int lastExponent = 0;
};

ShownDigits shownDigits(const std::string& text) {
  ShownDigits shown;
  const std::size_t mark = text.find('E');
  const std::string mantissa = text.substr(1, mark == std::string::npos ? std::string::npos : mark - 1);
  const std::size_t point = mantissa.find('.');
  for (const char c : mantissa) {
    if (c != '.') shown.digits += c;
  }
  const int afterPoint = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  shown.lastExponent = mark == std::string::npos
                           ? -afterPoint
                           : std::atoi(text.c_str() + mark + 1) - static_cast<int>(shown.digits.size()) + 1;
  shown.digits.erase(0, shown.digits.find_first_not_of('0'));
  while (shown.digits.size() > 1 && shown.digits.back() == '0') {
    shown.digits.pop_back();
    ++shown.lastExponent;
  }
  return shown;
}

// Sampled across every finite float, the text is checked against the C
// library's exact decimal expansion: it is the expansion rounded half up to
// seven digits (the rounding to 16 digits first would lift it by one unit
// only after 4 and eight 9s, which no float's expansion has), in the form
// the rules choose.
TEST(FormatNumber, SampledFloatsAgreeWithTheExactExpansion) {
  constexpr std::uint32_t kStride = 4099;
  for (std::uint64_t bits = 1; bits < 0x7F800000u; bits += kStride) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const std::string text = formatNumber(value);
    ASSERT_EQ(text[0], ' ');
    const bool exponentForm = text.find('E') != std::string::npos;
    ASSERT_LE(text.size(), exponentForm ? 13u : 9u) << text;

    // Every digit of the value: a float has at most 112 significant digits.
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.119e", static_cast<double>(value));
    std::string all(1, exact[0]);
    all.append(exact + 2, 119);
    const int leadExponent = std::atoi(std::strchr(exact, 'e') + 1);

    // The expected digits, rounded half up at the seventh.
    std::string seven = all.substr(0, 7);
    int sevenExponent = leadExponent - 6;
    if (all[7] >= '5') {
      int i = 6;
      while (i >= 0 && seven[static_cast<std::size_t>(i)] == '9') seven[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        seven = "1000000";
        ++sevenExponent;
      } else {
        ++seven[static_cast<std::size_t>(i)];
      }
    }
    while (seven.size() > 1 && seven.back() == '0') {
      seven.pop_back();
      ++sevenExponent;
    }

    const ShownDigits shown = shownDigits(text);
    ASSERT_EQ(shown.digits, seven) << text << " for " << exact;
    ASSERT_EQ(shown.lastExponent, sevenExponent) << text << " for " << exact;
    const int n = static_cast<int>(seven.size());
    ASSERT_EQ(exponentForm, sevenExponent < -7 || n + sevenExponent > 7) << text;
  }
}

}  // namespace
}  // namespace sarvelina
