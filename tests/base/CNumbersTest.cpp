/*
 * Holds the number conversions to the C library's results. Random texts go through the plain
 * decimal parser and are compared with ParseDouble by bit pattern, and lists of fixed texts pin
 * what the parser must refuse or accept. Formatting is compared with printf-style output over
 * random bit patterns, constructed ties and special values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "base/CNumbers.h"

namespace {

// Comparing bits rather than values tells -0.0 from 0.0, which == calls equal.
std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The plain decimal conversion is strtod's to the bit wherever it answers.
TEST(PlainDecimal, GivesExactlyWhatStrtodGives) {
  // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937_64 random(20261222);
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + random() % 10));
    return text;
  };
  int answered = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string text = (random() % 5 == 0 ? "-" : (random() % 7 == 0 ? "+" : ""));
    // Up to 11 digits on each side of the point give up to 22 together, more than a double holds,
    // so some texts must be refused.
    text += digits(static_cast<int>(random() % 12));
    if (random() % 4 != 0) text += "." + digits(static_cast<int>(random() % 12));
    double value = 12345.0;
    if (!ParsePlainDecimal(text, value)) continue;
    ++answered;
    ASSERT_EQ(Bits(value), Bits(ParseDouble(text.c_str()))) << text;
  }
  // Without this bound a parser that refused everything would pass, because refused texts are
  // skipped above.
  EXPECT_GT(answered, 100000);
}

TEST(PlainDecimal, LeavesEverythingElseToStrtod) {
  // 9007199254740993 is 2^53 + 1, which no double represents; its neighbour 2^53 is accepted in
  // the second list.
  const char* const others[] = {"",
                                "-",
                                ".",
                                "1e5",
                                "1.5E-3",
                                "0x1A",
                                "inf",
                                "nan",
                                "1,5",
                                "12 ",
                                "1.2.3",
                                "9007199254740993",
                                "1.00000000000000000000001"};
  for (const char* text : others) {
    double value = 42.0;
    // A refusal must also leave the caller's value alone, hence the preset 42.
    EXPECT_FALSE(ParsePlainDecimal(text, value)) << text;
    EXPECT_EQ(value, 42.0) << text;
  }
  const struct {
    const char* text;
    double value;
  } plain[] = {{"930615", 930615.0},
               {"12.500000", 12.5},
               {".25", 0.25},
               {"5.", 5.0},
               {"+0.1", 0.1},
               {"9007199254740992", 9007199254740992.0},
               {"1234.560059", 1234.560059}};
  for (const auto& c : plain) {
    double value = 0;
    ASSERT_TRUE(ParsePlainDecimal(c.text, value)) << c.text;
    EXPECT_EQ(Bits(value), Bits(c.value)) << c.text;
  }
  double zero = 1;
  ASSERT_TRUE(ParsePlainDecimal("-0.000", zero));
  // An ordinary comparison with 0.0 would pass even if the sign were lost.
  EXPECT_TRUE(std::signbit(zero));
}

// AppendFixed against the C library's "%*.*f": doubles of every exponent, singles and singles
// over 32 (the report's values), exact ties at the last digit, the special values, widths.
TEST(Fixed, GivesExactlyWhatPrintfGives) {
  std::mt19937_64 random(20261222);
  auto check = [](double value, int precision, int width) {
    // The leading bar proves that the text is appended and does not replace what the string held.
    std::string out = "|";
    AppendFixed(out, value, precision, width);
    ASSERT_EQ(out, "|" + FormatC("%*.*f", width, precision, value)) << Bits(value) << " %" << width << "." << precision;
  };
  for (int round = 0; round < 100000; ++round) {
    const std::uint64_t bits = random();
    double any = 0;
    std::memcpy(&any, &bits, sizeof any);
    const auto singleBits = static_cast<std::uint32_t>(random());
    float single = 0;
    std::memcpy(&single, &singleBits, sizeof single);
    const int precision = static_cast<int>(random() % 10), width = static_cast<int>(random() % 14);
    check(any, precision, width);
    check(single, 6, 0);
    // Dividing by a power of two as a double adds no rounding of its own.
    check(static_cast<double>(single) / 32.0, 6, 0);
    check(single, 2, 6);
    // An odd number of 2^-(precision + 1) lies halfway between two last digits.
    const double tie = std::ldexp(static_cast<double>(2 * (random() % 50000000) + 1), -(precision + 1));
    // For example precision 1 and the odd number 25 give 25 / 4 = 6.25, exactly between 6.2 and
    // 6.3.
    check(tie, precision, 0);
    check(-tie, precision, 0);
  }
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (const double value :
       {0.0, -0.0, 0.5, 1.5, 2.5, 9.9999995, 0.0000005, 4.9e-324, 9.2e18, -9.2e18, 1e300, inf, -inf, nan, -nan})
    for (int precision = 0; precision < 10; ++precision) check(value, precision, 12);
}

}  // namespace
