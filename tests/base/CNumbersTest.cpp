#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "base/CNumbers.h"

namespace {

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The plain decimal conversion is strtod's to the bit wherever it answers.
TEST(PlainDecimal, GivesExactlyWhatStrtodGives) {
  std::mt19937_64 random(20261222);
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + random() % 10));
    return text;
  };
  int answered = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string text = (random() % 5 == 0 ? "-" : (random() % 7 == 0 ? "+" : ""));
    text += digits(static_cast<int>(random() % 12));
    if (random() % 4 != 0) text += "." + digits(static_cast<int>(random() % 12));
    double value = 12345.0;
    if (!ParsePlainDecimal(text, value)) continue;
    ++answered;
    ASSERT_EQ(Bits(value), Bits(ParseDouble(text.c_str()))) << text;
  }
  EXPECT_GT(answered, 100000);
}

TEST(PlainDecimal, LeavesEverythingElseToStrtod) {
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
  EXPECT_TRUE(std::signbit(zero));
}

}  // namespace
