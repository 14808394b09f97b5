// The software extended type against the hardware one, on this machine's
// 80-bit long double: every result must be the same to the bit.
#include "circuit/soft_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

namespace sarvelina {
namespace {

// A 64-bit significand marks the 80-bit format. The raw-byte helpers below depend on its layout,
// so the tests call them only when this holds.
constexpr bool kHardwareIsExtended = std::numeric_limits<long double>::digits == 64;

struct Bits {
  std::uint16_t signAndExponent;
  std::uint64_t significand;
};

// In memory the significand takes the first 8 bytes and the sign with the exponent the next 2.
// What remains of the long double is padding of no fixed content, which must stay out of the
// comparison.
Bits bitsOf(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);
  Bits bits;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.signAndExponent, bytes + 8, 2);
  return bits;
}

// The inverse of bitsOf, with the padding left at zero.
long double hardware(Bits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &bits.signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

SoftExtended software(Bits bits) { return SoftExtended::fromBits(bits.signAndExponent, bits.significand); }

// 1.0 reads 3fff:8000000000000000.
std::string describe(Bits bits) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx", bits.signAndExponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

// For a NaN it is enough that the software result is one too: exponent all ones and a significand
// other than infinity's. Everything else must agree in each bit, which also tells -0 from +0.
bool sameResult(long double expected, SoftExtended actual) {
  if (std::isnan(expected))
    return (actual.signAndExponentBits() & 0x7fff) == 0x7fff && actual.significandBits() != (1ull << 63);
  const Bits bits = bitsOf(expected);
  return bits.signAndExponent == actual.signAndExponentBits() && bits.significand == actual.significandBits();
}

// Operand generators, each a family the rounding could get wrong in its own way.
class Operands {
 public:
  // The seed is fixed by each test, so a failure can be met again by running the same build.
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t next() { return random_(); }

  // Any finite encoding: normal across the whole exponent range, or denormal.
  Bits anyFinite() {
    // The remainder runs from 0 to 0x7ffe and so leaves out 0x7fff, the exponent of infinities and
    // NaNs.
    const auto biased = static_cast<std::uint16_t>(next() % 0x7fff);
    std::uint64_t significand = next();
    // The leading bit has to agree with the exponent: clear for a denormal, set for a normal
    // value, which fromBits would otherwise read as not-a-number.
    significand = biased == 0 ? significand >> 1 : significand | (1ull << 63);
    return {static_cast<std::uint16_t>(sign() | biased), significand};
  }

  // Exponents close to another's, so that sums cancel or carry.
  Bits near(Bits other, int spread) {
    // Adds an offset from -spread to +spread. With a spread of 70, wider than the 64-bit
    // significand, the smaller operand of a sum may overlap the larger fully, partly or not at
    // all.
    const int biased = (other.signAndExponent & 0x7fff) +
                       static_cast<int>(next() % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
    // Held to 1..0x7ffe, so these operands are normal and finite even next to one at the end of
    // the range.
    const auto clamped = static_cast<std::uint16_t>(biased < 1 ? 1 : biased > 0x7ffe ? 0x7ffe : biased);
    return {static_cast<std::uint16_t>(sign() | clamped), next() | (1ull << 63)};
  }

  // Few significant bits: products and sums of these land on ties often.
  Bits shortSignificand(int exponentLow, int exponentHigh) {
    const int width = 1 + static_cast<int>(next() % 40);
    // Keeps the top 1 to 40 bits, with the leading one set. Two such operands can give a product
    // of 65 bits, whose last bit is then exactly a tie.
    std::uint64_t top = (next() | (1ull << 63)) >> (64 - width) << (64 - width);
    const std::uint16_t biased = exponent(exponentLow, exponentHigh);
    // Exponent 0 needs a clear leading bit. A shift of at most 63 still leaves that bit somewhere,
    // so the value is never zero.
    if (biased == 0) top >>= 1 + next() % 63;
    return {static_cast<std::uint16_t>(sign() | biased), top};
  }

  // Values whose exponent is near one of the format's ends or the Single's.
  Bits edgeExponent() {
    // Biased exponents: the format's smallest and largest normal ones, the Single's smallest
    // normal, smallest denormal and largest, that of 1.0, and two points 64 in from the ends,
    // about a significand's width.
    static constexpr int kCentres[] = {1, 16383 - 126, 16383 - 149, 16383, 16383 + 127, 0x7ffe, 64, 0x7ffe - 64};
    const int centre = kCentres[next() % std::size(kCentres)];
    // The window of 70 either side may reach past the format; exponent() cuts it to 0..0x7ffe.
    Bits bits{static_cast<std::uint16_t>(sign() | exponent(centre - 70, centre + 70)), next() | (1ull << 63)};
    if ((bits.signAndExponent & 0x7fff) == 0) bits.significand >>= 1 + next() % 63;
    return bits;
  }

  // The circuit's own kind of operand: a Single, often of a component's size.
  Bits single() {
    float value;
    // One draw in four is a random bit pattern, which reaches denormals and extreme exponents. The
    // others spread evenly over the powers of ten from 1e-10 to just under 1e10, times a factor
    // from 1 to 1.999.
    if (next() % 4 == 0) {
      const auto bits = static_cast<std::uint32_t>(next());
      std::memcpy(&value, &bits, sizeof value);
      // Infinities and NaNs are replaced, so the operands stay finite.
      if (!std::isfinite(value)) value = 1.5f;
    } else {
      const double magnitude = std::pow(10.0, static_cast<double>(next() % 2000) / 100.0 - 10.0);
      value =
          static_cast<float>((next() % 2 ? -1 : 1) * magnitude * (1.0 + static_cast<double>(next() % 1000) / 1000.0));
    }
    return bitsOf(static_cast<long double>(value));
  }

 private:
  std::uint16_t sign() { return next() % 2 ? 0x8000 : 0; }
  // Both ends are included. After the cut low must not exceed high, or the remainder would be
  // taken of a wrong count.
  std::uint16_t exponent(int low, int high) {
    low = low < 0 ? 0 : low;
    high = high > 0x7ffe ? 0x7ffe : high;
    return static_cast<std::uint16_t>(low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)));
  }

  std::mt19937_64 random_;
};

// The same operator in both arithmetics, with the name kept for the failure message.
struct Operation {
  const char* name;
  std::function<long double(long double, long double)> hardware;
  std::function<SoftExtended(SoftExtended, SoftExtended)> software;
};

const Operation kOperations[] = {
    {"+", [](long double a, long double b) { return a + b; }, [](SoftExtended a, SoftExtended b) { return a + b; }},
    {"-", [](long double a, long double b) { return a - b; }, [](SoftExtended a, SoftExtended b) { return a - b; }},
    {"*", [](long double a, long double b) { return a * b; }, [](SoftExtended a, SoftExtended b) { return a * b; }},
    {"/", [](long double a, long double b) { return a / b; }, [](SoftExtended a, SoftExtended b) { return a / b; }},
};

// A million pairs a family natively; a tenth under the sanitizers, which
// slow the software type some thirtyfold.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPairsPerFamily = 100'000;
#else
constexpr long kPairsPerFamily = 1'000'000;
#endif

// Six families times four operators make 24 million comparisons at full size. Each pair is decoded
// into both types from the same bits, so a difference can only arise in the conversion or the
// operation itself.
TEST(SoftExtended, EveryOperationMatchesTheHardwareToTheBit) {
  if (!kHardwareIsExtended) GTEST_SKIP() << "this machine's long double is not the 80-bit format";
  Operands operands(20261224);
  // The lambdas share one generator, so adding or reordering families changes the operands that
  // later ones draw.
  const std::function<std::pair<Bits, Bits>()> families[] = {
      [&] {
        return std::pair{operands.anyFinite(), operands.anyFinite()};
      },
      [&] {
        const Bits a = operands.anyFinite();
        return std::pair{a, operands.near(a, 70)};
      },
      [&] {
        return std::pair{operands.shortSignificand(16383 - 40, 16383 + 40),
                         operands.shortSignificand(16383 - 40, 16383 + 40)};
      },
      [&] {
        return std::pair{operands.edgeExponent(), operands.edgeExponent()};
      },
      [&] {
        return std::pair{operands.edgeExponent(), operands.shortSignificand(16383 - 20, 16383 + 20)};
      },
      [&] {
        return std::pair{operands.single(), operands.single()};
      },
  };
  long compared = 0, differences = 0;
  for (const auto& family : families) {
    for (long i = 0; i < kPairsPerFamily; ++i) {
      const auto [a, b] = family();
      for (const Operation& op : kOperations) {
        const long double expected = op.hardware(hardware(a), hardware(b));
        const SoftExtended actual = op.software(software(a), software(b));
        ++compared;
        // The count rises only on a mismatch, and only the first ten are described; the total is
        // checked at the end.
        if (!sameResult(expected, actual) && ++differences <= 10) {
          ADD_FAILURE() << describe(a) << " " << op.name << " " << describe(b) << ": hardware "
                        << describe(bitsOf(expected)) << ", software "
                        << describe({actual.signAndExponentBits(), actual.significandBits()});
        }
      }
    }
  }
  std::cout << compared << " operations compared, " << differences << " differences\n";
  EXPECT_EQ(differences, 0);
}

// Four kinds of value take turns: exponents near the limits, any finite encoding, values around a
// tie, and short significands from below the Single's denormals to above its range.
TEST(SoftExtended, RoundingToSingleMatchesTheHardware) {
  if (!kHardwareIsExtended) GTEST_SKIP() << "this machine's long double is not the 80-bit format";
  Operands operands(1224);
  long compared = 0, differences = 0;
  for (long i = 0; i < 4 * kPairsPerFamily; ++i) {
    Bits bits;
    switch (i % 4) {
      case 0:
        bits = operands.edgeExponent();
        break;
      case 1:
        bits = operands.anyFinite();
        break;
      case 2: {
        // Just at, above and below the halfway point between two Singles,
        // normal or denormal.
        bits = operands.edgeExponent();
        // A normal Single drops the low 40 bits of the significand, so cut 40 puts the tie at bit
        // 39. Larger cuts match denormals, which drop more.
        const int cut = 40 + static_cast<int>(operands.next() % 24);
        bits.significand = (bits.significand >> cut << cut) | (1ull << (cut - 1));
        // This draw and the next are independent: either may move the value one unit off the tie,
        // and if both apply they cancel.
        if (operands.next() % 3 == 1) bits.significand += 1;
        if (operands.next() % 3 == 2) bits.significand -= 1;
        break;
      }
      default:
        bits = operands.shortSignificand(16383 - 160, 16383 + 130);
        break;
    }
    const float expected = static_cast<float>(hardware(bits));
    const float actual = software(bits).toSingle();
    ++compared;
    if (std::memcmp(&expected, &actual, sizeof expected) != 0 && !(std::isnan(expected) && std::isnan(actual)) &&
        ++differences <= 10) {
      ADD_FAILURE() << describe(bits) << ": hardware " << expected << ", software " << actual;
    }
  }
  std::cout << compared << " roundings to Single compared, " << differences << " differences\n";
  EXPECT_EQ(differences, 0);
}

// The operating point's formulas in their written grouping, on random
// circuits: the second and later operations take extended operands that are
// no Single, as in the program.
template <typename T>
void operatingPoint(const float (&v)[7], float (&out)[8]) {
  const T R1 = v[0], R2 = v[1], RC = v[2], RE = v[3], RL = v[4], VCC = v[5], HFE = v[6], VBE = 0.7f;
  // The branch is chosen at compile time, so the same formulas compile for a type with toSingle
  // and for one that needs a cast.
  auto single = [](T x) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
      return x.toSingle();
    } else {
      return static_cast<float>(x);
    }
  };
  out[0] = single((R2 / (R1 + R2)) * VCC);
  out[1] = single((R1 * R2) / (R1 + R2));
  // Read back from out, not kept at extended precision, because computeOperatingPoint also goes on
  // from the stored Singles.
  const T VTH = out[0], RTH = out[1];
  out[2] = single((VTH - VBE) / ((RTH / HFE) + RE));
  out[3] = single((RC * RL) / (RC + RL));
  const T ICQ = out[2], rd = out[3];
  out[4] = single(VCC - ((RC + RE) * ICQ));
  const T VCEQ = out[4];
  out[5] = single((rd * ICQ) + VCEQ);
  out[6] = single((VCEQ / rd) + ICQ);
  out[7] = single(VCC / (RC + RE));
}

TEST(SoftExtended, OperatingPointFormulasMatchTheHardware) {
  if (!kHardwareIsExtended) GTEST_SKIP() << "this machine's long double is not the 80-bit format";
  Operands operands(51);
  long compared = 0, differences = 0;
  for (long circuit = 0; circuit < kPairsPerFamily; ++circuit) {
    float values[7];
    // single() widens a float, so the cast back is exact.
    for (float& value : values) value = static_cast<float>(hardware(operands.single()));
    float expected[8], actual[8];
    operatingPoint<long double>(values, expected);
    operatingPoint<SoftExtended>(values, actual);
    compared += 8;
    // Compares the raw bytes of all eight results, so unlike in sameResult the sign and payload of
    // a NaN count too. Here differences counts circuits, while compared counts single results.
    if (std::memcmp(expected, actual, sizeof expected) != 0 && ++differences <= 10) {
      ADD_FAILURE() << "circuit " << circuit << " differs";
    }
  }
  std::cout << compared << " formula results compared, " << differences << " differences\n";
  EXPECT_EQ(differences, 0);
}

// Covers both zeros, the ends of the normal range, denormals and infinity, each of which must
// survive the way in and back unchanged.
TEST(SoftExtended, SinglesEnterExactly) {
  const float cases[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -2.5f,
                         FLT_MAX,
                         -FLT_MAX,
                         FLT_MIN,
                         0x1p-149f,
                         -0x1.234p-140f,
                         50000.0f,
                         std::numeric_limits<float>::infinity()};
  for (const float value : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(SoftExtended(value).toSingle(), value);
    // Checked apart because -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(SoftExtended(value).toSingle()), std::signbit(value));
    if (kHardwareIsExtended) {
      EXPECT_TRUE(sameResult(static_cast<long double>(value), SoftExtended(value)));
    }
  }
  // Kept out of the loop, since a NaN never equals itself.
  EXPECT_TRUE(std::isnan(SoftExtended(std::numeric_limits<float>::quiet_NaN()).toSingle()));
}

TEST(SoftExtended, SpecialOperands) {
  const float inf = std::numeric_limits<float>::infinity();
  // The type has no unary minus, so the cases below write -1 as zero - one.
  const SoftExtended zero = 0.0f, negativeZero = -0.0f, one = 1.0f, infinity = inf;
  struct Case {
    const char* what;
    SoftExtended result;
    float expected;
  };
  // These expectations are plain constants, so the test also runs where long double is another
  // format.
  const Case cases[] = {
      {"x - x is +0", one - one, 0.0f},
      {"-0 + -0 is -0", negativeZero + negativeZero, -0.0f},
      {"+0 + -0 is +0", zero + negativeZero, 0.0f},
      {"1 / 0 is infinite", one / zero, inf},
      {"-1 / 0 is -infinite", (zero - one) / zero, -inf},
      {"1 / infinity is 0", one / infinity, 0.0f},
      {"0 * -1 is -0", zero * (zero - one), -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float got = c.result.toSingle();
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(std::signbit(got), std::signbit(c.expected));
  }
  // Four operations without a meaningful value; a NaN compares unequal to everything, hence isnan
  // in place of an expected number.
  for (const SoftExtended nan : {zero / zero, infinity - infinity, zero * infinity, infinity / infinity}) {
    EXPECT_TRUE(std::isnan(nan.toSingle()));
  }
}

}  // namespace
}  // namespace sarvelina
