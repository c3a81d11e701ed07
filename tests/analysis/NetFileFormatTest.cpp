#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "analysis/NetFileFormat.h"
#include "tests/analysis/NetTestSupport.h"

namespace {

// Reads a file text back the way ReadNetsData reads it, line by line.
NetworkValues ReadBack(const std::string& text) {
  NetworkValues values;
  const std::vector<std::string> lines = nettest::Lines(text);
  EXPECT_GE(lines.size(), 17u);
  for (int line = 1; line <= kNetFileLines && line <= static_cast<int>(lines.size()); ++line) {
    const NetFileLine cells = LineOf(values, line);
    EXPECT_EQ(ReadNetValues(lines[line - 1], cells.values, cells.count), cells.count) << line;
  }
  return values;
}

bool SameBits(const NetworkValues& a, const NetworkValues& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectLinesFit(const std::string& text) {
  const std::vector<std::string> lines = nettest::Lines(text);
  EXPECT_EQ(lines.size(), 17u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), kNetLineMax) << line;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// Values of trained networks: short lines keep nine digits and read back exactly, long ones
// keep as many digits as fit, and `asRead` is what the reader finds.
TEST(NetFileFormatTest, WritesSeventeenLinesThatReadBackAsReported) {
  NetworkValues values = nettest::UniformNetwork(0.0f, -1.5f, 2.75f);
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f - 0.5f) * 6.0f;
  };
  for (auto& row : values.hidden)
    for (float& w : row) w = next();
  for (float& w : values.output) w = next();
  NetworkValues asRead;
  const std::string text = FormatNetworkFile(values, &asRead);
  ExpectLinesFit(text);
  EXPECT_TRUE(SameBits(ReadBack(text), asRead));
  for (int k = 0; k < kNetHidden; ++k)
    for (int i = 0; i <= kNetInputs; ++i) EXPECT_NEAR(asRead.hidden[k][i], values.hidden[k][i], 5e-7f);
  const std::vector<std::string> lines = nettest::Lines(text);
  EXPECT_EQ(lines[2], "-1.5");
  EXPECT_EQ(lines[3], "2.75");
}

// Eleven values of nine digits cannot all fit in 118 characters: digits are given up, and
// `asRead` tells exactly what a reader will find.
TEST(NetFileFormatTest, LinesThatWouldBeTooLongLoseDigitsAndReportWhatWillBeRead) {
  NetworkValues values;
  for (float& w : values.output) w = -1.23456789e-30f;
  for (auto& row : values.hidden)
    for (float& w : row) w = -0.123456789f;
  values.inputMin[0] = std::numeric_limits<float>::infinity();
  values.inputMax[0] = -0.0f;
  NetworkValues asRead;
  const std::string text = FormatNetworkFile(values, &asRead);
  ExpectLinesFit(text);
  const NetworkValues read = ReadBack(text);
  EXPECT_TRUE(SameBits(read, asRead));
  EXPECT_EQ(read.inputMin[0], 0.0f);  // "inf" is not a decimal number: the reader takes it as 0
  EXPECT_TRUE(std::signbit(read.inputMax[0]));
  // Ten values of "-0.1234568" fit, of "-0.12345679" not; eleven of "-1.23e-30" fit, of
  // "-1.235e-30" not.
  const std::vector<std::string> lines = nettest::Lines(text);
  EXPECT_EQ(lines[5].substr(0, 11), "-0.1234568 ");
  EXPECT_EQ(read.hidden[3][4], -0.1234568f);
  EXPECT_EQ(lines[16].substr(0, 10), "-1.23e-30 ");
  for (float w : read.output) EXPECT_EQ(w, -1.23e-30f);
}

}  // namespace
