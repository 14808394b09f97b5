#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "numbers/format_number.h"

namespace sarvelina {
namespace {

using Outcome = NumberScan::Outcome;

struct Case {
  std::string text;
  Outcome outcome;
  float value;
  std::size_t length;
};

void expectScan(const Case& c) {
  const NumberScan scan = scanNumber(c.text);
  EXPECT_EQ(scan.outcome, c.outcome) << '"' << c.text << '"';
  EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
  EXPECT_FALSE(std::signbit(scan.value)) << '"' << c.text << '"' << " gives a negative zero";
  EXPECT_EQ(scan.length, c.length) << '"' << c.text << '"';
}

void expectScanSigned(const Case& c) {
  const NumberScan scan = scanNumber(c.text);
  EXPECT_EQ(scan.outcome, c.outcome) << '"' << c.text << '"';
  EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(scan.length, c.length) << '"' << c.text << '"';
}

TEST(ScanNumber, DecimalNumbers) {
  const Case cases[] = {
      {"12", Outcome::Number, 12.0f, 2},
      {"+7", Outcome::Number, 7.0f, 2},
      {".5", Outcome::Number, 0.5f, 2},
      {"5.", Outcome::Number, 5.0f, 2},
      {"0.025", Outcome::Number, 0.025f, 5},
      {"007", Outcome::Number, 7.0f, 3},
      {"1e3", Outcome::Number, 1000.0f, 3},
      {"1E+3", Outcome::Number, 1000.0f, 4},
      {"1.5E-2", Outcome::Number, 0.015f, 6},
      {"1d3", Outcome::Number, 1000.0f, 3},
      {"25D-1", Outcome::Number, 2.5f, 5},
      {"1.401298E-45", Outcome::Number, std::numeric_limits<float>::denorm_min(), 12},
      {"1E-50", Outcome::Number, 0.0f, 5},  // below the smallest Single: zero, no error
  };
  for (const Case& c : cases) expectScan(c);
  expectScanSigned({"-1.5", Outcome::Number, -1.5f, 4});
  expectScanSigned({"-.025", Outcome::Number, -0.025f, 5});
}

TEST(ScanNumber, BlanksInsideAreIgnoredAndBlanksAfterAreNotPartOfIt) {
  const Case cases[] = {
      {"1 2", Outcome::Number, 12.0f, 3},        {"5 000", Outcome::Number, 5000.0f, 5},
      {"2.5 E-3 ", Outcome::Number, 0.0025f, 7}, {" 2.5 E-3 ", Outcome::Number, 0.0025f, 8},
      {"1\t2\r\n3", Outcome::Number, 123.0f, 6}, {"1 E 2", Outcome::Number, 100.0f, 5},
      {"12  ", Outcome::Number, 12.0f, 2},       {"   ", Outcome::Number, 0.0f, 0},
  };
  for (const Case& c : cases) expectScan(c);
  expectScanSigned({"- 5", Outcome::Number, -5.0f, 3});
}

TEST(ScanNumber, WhatFollowsTheNumberIsLeftToTheCaller) {
  const Case cases[] = {
      {"", Outcome::Number, 0.0f, 0},
      {"12abc", Outcome::Number, 12.0f, 2},
      {"12,5", Outcome::Number, 12.0f, 2},
      {"abc", Outcome::Number, 0.0f, 0},
      {"1.2.3", Outcome::Number, 1.2f, 3},
      {"12 abc", Outcome::Number, 12.0f, 2},
      {"--5", Outcome::Number, 0.0f, 1},
      // A sign or a point alone is a number with no digits: zero.
      {"-", Outcome::Number, 0.0f, 1},
      {"+", Outcome::Number, 0.0f, 1},
      {".", Outcome::Number, 0.0f, 1},
      {"-.", Outcome::Number, 0.0f, 2},
      {"-0", Outcome::Number, 0.0f, 2},
      // An exponent letter needs digits before it; its own digits may be missing.
      {"1E", Outcome::Number, 1.0f, 2},
      {"1E+", Outcome::Number, 1.0f, 3},
      {"1Ex", Outcome::Number, 1.0f, 2},
      {"E5", Outcome::Number, 0.0f, 0},
      {".E5", Outcome::Number, 0.0f, 1},
  };
  for (const Case& c : cases) expectScan(c);
}

TEST(ScanNumber, TypeMarks) {
  const Case cases[] = {
      {"12!", Outcome::Number, 12.0f, 3},
      {"1.5#", Outcome::Number, 1.5f, 4},
      {"1E2!", Outcome::Number, 100.0f, 4},
      {"12%", Outcome::Number, 12.0f, 3},
      {"32767%", Outcome::Number, 32767.0f, 6},
      {"12&", Outcome::Number, 12.0f, 3},
      {"2147483647&", Outcome::Number, 2147483647.0f, 11},
      // "&" has no range of its own: any whole number written so may carry it.
      {"2147483648&", Outcome::Number, 2147483648.0f, 11},
      {"99999999999&", Outcome::Number, 99999999999.0f, 12},
      // A mark follows the number directly; after a blank it is what follows.
      {"12 %", Outcome::Number, 12.0f, 2},
      {"12!!", Outcome::Number, 12.0f, 3},
      {"!", Outcome::Number, 0.0f, 0},
      // Marks the number does not allow: the value is the number before it.
      {"32768%", Outcome::TypeMismatch, 32768.0f, 5},
      {"1.5%", Outcome::TypeMismatch, 1.5f, 3},
      {"1E2%", Outcome::TypeMismatch, 100.0f, 3},
      {"1.5&", Outcome::TypeMismatch, 1.5f, 3},
      {"1E2&", Outcome::TypeMismatch, 100.0f, 3},
  };
  for (const Case& c : cases) expectScan(c);
  expectScanSigned({"-32768%", Outcome::Number, -32768.0f, 7});
  expectScanSigned({"-32769%", Outcome::TypeMismatch, -32769.0f, 6});
  expectScanSigned({"-2147483648&", Outcome::Number, -2147483648.0f, 12});
}

TEST(ScanNumber, HexadecimalAndOctalForms) {
  const Case cases[] = {
      {"&H1F", Outcome::Number, 31.0f, 4},
      {"&hff", Outcome::Number, 255.0f, 4},
      {"&HFFFF", Outcome::Number, 65535.0f, 6},
      {"&O17", Outcome::Number, 15.0f, 4},
      {"&o17", Outcome::Number, 15.0f, 4},
      {"&17", Outcome::Number, 15.0f, 3},
      {"&18", Outcome::Number, 1.0f, 2},
      {"&H1G", Outcome::Number, 1.0f, 3},
      {"&H 1 F", Outcome::Number, 31.0f, 6},
      {"&", Outcome::Number, 0.0f, 1},
      {"&H", Outcome::Number, 0.0f, 2},
      {"&H10%", Outcome::Number, 16.0f, 5},
      {"&H8000%", Outcome::TypeMismatch, 32768.0f, 6},
      {"&7777777777777777777777777777777777777777777", Outcome::Overflow, 0.0f, 44},
      {"&HFFFFFF00000000000000000000000000", Outcome::Number, FLT_MAX, 34},
      {"&H100000000000000000000000000000000", Outcome::Overflow, 0.0f, 35},
  };
  for (const Case& c : cases) expectScan(c);
  expectScanSigned({"-&H10", Outcome::Number, -16.0f, 5});
  // Leading zeros of any length are just zeros.
  expectScan({"&O" + std::string(3000, '0') + "777", Outcome::Number, 511.0f, 3005});
}

TEST(ScanNumber, OverflowIsWhatRoundsToInfinityAsASingle) {
  const Case cases[] = {
      {"1E39", Outcome::Overflow, 0.0f, 4},
      {"-1E39", Outcome::Overflow, 0.0f, 5},
      {"1E999999999999999999", Outcome::Overflow, 0.0f, 20},
      // Too large comes first, whether or not the mark suits the number.
      {"1E39%", Outcome::Overflow, 0.0f, 4},
      {"1E39!", Outcome::Overflow, 0.0f, 5},
      {"99999999999999999999999999999999999999999%", Outcome::Overflow, 0.0f, 41},
      {"3.4028235E38", Outcome::Number, FLT_MAX, 12},
      // FLT_MAX and half its last unit is the first magnitude that rounds up
      // to infinity. The text is read as a double first, so one double below
      // it still gives FLT_MAX, while a text nearer than half a double's unit
      // is read as the threshold itself.
      {"340282356779733623858607532500980858880", Outcome::Number, FLT_MAX, 39},
      {"340282356779733661637539395458142568447", Outcome::Overflow, 0.0f, 39},
      {"340282356779733661637539395458142568448", Outcome::Overflow, 0.0f, 39},
      {"0.0000000000000000000000001E-999999999999", Outcome::Number, 0.0f, 41},
  };
  for (const Case& c : cases) expectScan(c);
}

TEST(ScanNumber, NumbersOfAnyLength) {
  const std::string zeros(1000, '0');
  expectScan({"1" + zeros, Outcome::Overflow, 0.0f, 1001});
  expectScan({"1" + zeros + "E-1000", Outcome::Number, 1.0f, 1007});
  expectScan({"0." + zeros + "1E1001", Outcome::Number, 1.0f, 1008});
  expectScan({std::string(1000, '3') + "E-1000", Outcome::Number, 1.0f / 3.0f, 1006});
  expectScan({"1" + std::string(100000, ' ') + "2", Outcome::Number, 12.0f, 100002});

  // 1 + 2^-24 + 2^-53 is halfway between two doubles, the lower of which is
  // halfway between 1 and the next Single. Exactly, it reads as 1 (both
  // roundings go to even); a non-zero digit a thousand places further on
  // tips both roundings upwards. Digits that far out must still count.
  const std::string half = "100000005960464488641292746251565404236316680908203125";
  const float above = std::nextafter(1.0f, 2.0f);
  expectScan({"1." + half.substr(1), Outcome::Number, 1.0f, half.size() + 1});
  expectScan({"1." + half.substr(1) + zeros + "1", Outcome::Number, above, half.size() + 1002});
  expectScan({half + zeros + "1E-1054", Outcome::Number, above, half.size() + 1007});
  expectScan({half + zeros + "0E-1054", Outcome::Number, 1.0f, half.size() + 1007});
}

// What a circuit file holds comes back as the Single nearest to its text.
TEST(ScanNumber, ReadsBackEveryFormattedNumber) {
  for (std::uint64_t bits = 1; bits < 0x7F800000u; bits += 65521) {
    for (const float sign : {1.0f, -1.0f}) {
      const float value = sign * std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      const std::string text = formatNumber(value);
      const NumberScan scan = scanNumber(text);
      ASSERT_EQ(scan.outcome, Outcome::Number) << text;
      ASSERT_EQ(scan.length, text.size()) << text;
      ASSERT_EQ(scan.value, std::strtof(text.c_str(), nullptr)) << text;
    }
  }
}

}  // namespace
}  // namespace sarvelina
