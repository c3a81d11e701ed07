/*
 * Checks how ReadNetsData turns the text of a network file into a NetworkStore. The fixture builds
 * a set of values, writes them with FormatNetworkFile, often after changing single lines, and
 * reads the file back by name; Stored then gathers the store into a NetworkValues for comparison.
 * The tests cover where each value lands, how tokens are split and converted, line length and line
 * ends, and the refusal of damaged files, which must leave the earlier contents in place.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "analysis/NetFileFormat.h"
#include "analysis/NetStore.h"
#include "base/Paths.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using nettest::Joined;
using nettest::Lines;

// Network files in a nets directory, read from a separate base directory.
class NetStoreTest : public ::testing::Test {
 protected:
  // cwd_ has already moved the process into base_ when the body runs, so CurrentDirectory gives
  // the base path in the form the system reports it.
  NetStoreTest() : cwd_(base_.path()) {
    state_.Base_Path = CurrentDirectory();
    state_.paths.netsDir = nets_.path();
    values_ = nettest::UniformNetwork(0.25f, -1.0f, 3.0f);
    for (int i = 0; i < kNetInputs; ++i) {
      values_.inputMin[i] = static_cast<float>(i) * 0.5f;
      values_.inputMax[i] = 10.0f + static_cast<float>(i);
    }
    // Each hidden weight is different, so a value stored in the wrong cell shows: row 1, column 2
    // holds (16 + 2) / 64 = 0.28125. Sixty-fourths are exact in a float and survive the way
    // through text.
    for (int k = 0; k < kNetHidden; ++k)
      for (int j = 0; j <= kNetInputs; ++j) values_.hidden[k][j] = static_cast<float>(k * 16 + j) / 64.0f;
    for (int j = 0; j <= kNetHidden; ++j) values_.output[j] = -static_cast<float>(j) / 8.0f;
  }

  std::vector<std::string> FileLines() { return Lines(FormatNetworkFile(values_)); }
  void Write(const std::string& name, const std::string& text) { test::WriteFile(nets_ / name, text); }
  // The store carries the file name to the reader, and problems_ is replaced at each read, so it
  // tells only about the latest one.
  void Read(const std::string& name) {
    store_.MinMaxFile = name;
    problems_ = ReadNetsData(state_, store_);
  }
  // Every value of the store, in file order.
  NetworkValues Stored() const {
    NetworkValues v;
    for (int i = 0; i < kNetInputs; ++i) {
      v.inputMin[i] = store_.inputMin[i];
      v.inputMax[i] = store_.inputMax[i];
    }
    v.outputMin = store_.outputMin;
    v.outputMax = store_.outputMax;
    for (int k = 0; k < kNetHidden; ++k)
      for (int j = 0; j <= kNetInputs; ++j) v.hidden[k][j] = store_.hiddenWeights[k][j];
    for (int j = 0; j <= kNetHidden; ++j) v.output[j] = store_.outputWeights[0][j];
    return v;
  }
  // Compares bits, not values, so the sign of zero counts too: the first output weight of the
  // fixture is -0.0f and must come back as that.
  void ExpectStored(const NetworkValues& expected) {
    const NetworkValues got = Stored();
    EXPECT_EQ(0, std::memcmp(&got, &expected, sizeof got));
  }

  test::TempDir base_;
  test::TempDir nets_;
  test::ScopedCwd cwd_;
  ProgramState state_;
  Problems problems_;
  NetworkStore store_;
  NetworkValues values_;
};

TEST_F(NetStoreTest, ReadsEveryValueIntoItsPlaceAndReturnsToTheBaseDirectory) {
  Write("GOLD.NET", FormatNetworkFile(values_));
  Read("GOLD.NET");
  EXPECT_TRUE(problems_.empty());
  ExpectStored(values_);
  EXPECT_EQ(test::Cwd(), state_.Base_Path);
}

// Runs of separators count as one, and leading ones give no empty value. A token converts as far
// as it is a number, so "1.5x" gives 1.5 and "abc" gives 0.
TEST_F(NetStoreTest, SplitsAtSpacesBackslashesAndLineEndsAndConvertsLikeStrtod) {
  std::vector<std::string> lines = FileLines();
  // A tab does not split "1\t9", which reads as 1; two extra values follow the nine.
  lines[0] = "  \\ 0.1\\0.2\\\\0.3    1e-3 1\t9 abc 1.5x -2.5E+1 +.5 7 8";
  lines[2] = "\\-7";
  lines[3] = "3e2";
  Write("GOLD.NET", Joined(lines));
  Read("GOLD.NET");
  ASSERT_TRUE(problems_.empty());
  const float expected[kNetInputs] = {0.1f, 0.2f, 0.3f, 0.001f, 1.0f, 0.0f, 1.5f, -25.0f, 0.5f};
  for (int i = 0; i < kNetInputs; ++i) EXPECT_EQ(store_.inputMin[i], expected[i]) << i;
  EXPECT_EQ(store_.outputMin, -7.0f);
  EXPECT_EQ(store_.outputMax, 300.0f);
}

// Decimal numbers only, as in a market file: what is not one reads as 0.
TEST_F(NetStoreTest, NanInfAndHexadecimalTokensReadAsZero) {
  std::vector<std::string> lines = FileLines();
  // strtod itself would accept these words and hexadecimal forms. Here they become 0 but still
  // count as values, so the 1 and 2 land in the last two of the nine places.
  lines[0] = "nan inf -inf 0x10 infinity NAN(1) 0x1p3 1 2";
  Write("GOLD.NET", Joined(lines));
  Read("GOLD.NET");
  ASSERT_TRUE(problems_.empty());
  const float expected[kNetInputs] = {0, 0, 0, 0, 0, 0, 0, 1, 2};
  for (int i = 0; i < kNetInputs; ++i) EXPECT_EQ(store_.inputMin[i], expected[i]) << i;
}

TEST_F(NetStoreTest, PassesOverLines5And16WhateverTheyHoldAndIgnoresWhatFollowsLine17) {
  for (const std::string filler : {"", "HIDDEN WEIGHTS", "1 2 3 4 5 6 7 8 9 10 11", "\\\\ \\"}) {
    std::vector<std::string> lines = FileLines();
    lines[4] = filler;
    lines[15] = filler;
    lines.push_back("0 0 0 0 0 0 0 0 0 0 0");
    lines.push_back(std::string(300, 'x'));  // not read, so its length does not matter
    Write("GOLD.NET", Joined(lines));
    Read("GOLD.NET");
    EXPECT_TRUE(problems_.empty()) << filler;
    ExpectStored(values_);
  }
}

// Both reads go into the same store with nothing cleared between them, so any value the second
// read skipped would remain from the first.
TEST_F(NetStoreTest, ASecondMarketReplacesEveryValueOfTheFirst) {
  Write("GOLD.NET", FormatNetworkFile(values_));
  NetworkValues second = nettest::UniformNetwork(-0.75f, 5.0f, 6.0f);
  Write("SILVER.NET", FormatNetworkFile(second));
  Read("GOLD.NET");
  Read("SILVER.NET");
  EXPECT_TRUE(problems_.empty());
  ExpectStored(second);
}

// The limit of 118 counts the characters before the line end, so a full line takes 120 bytes with
// its CR LF.
TEST_F(NetStoreTest, TakesLinesOf118CharactersWithDosLineEndsAndAFinalLineWithoutOne) {
  std::vector<std::string> lines = FileLines();
  lines[4] = std::string(118, '-');
  lines[15] = lines[4];
  std::string text = Joined(lines);
  text.resize(text.size() - 2);  // line 17 ends with the file
  Write("GOLD.NET", text);
  Read("GOLD.NET");
  EXPECT_TRUE(problems_.empty());
  ExpectStored(values_);
}

// A file that cannot be read whole is handled as a missing one, and the store keeps what it had.
TEST_F(NetStoreTest, RefusesMissingAndUnreadableFilesKeepingTheStore) {
  Write("GOLD.NET", FormatNetworkFile(values_));
  Read("GOLD.NET");
  ASSERT_TRUE(problems_.empty());
  const std::vector<std::string> good = FileLines();
  struct Case {
    const char* what;
    std::string text;  // empty: no file at all
    int line;          // the line that cannot be read; 0 for no file
  };
  std::vector<Case> cases;
  cases.push_back({"missing", "", 0});
  // The first line that is absent is the one reported, so a file of 16 lines fails at 17.
  cases.push_back({"16 lines", Joined({good.begin(), good.end() - 1}), 17});
  auto with = [&good](int index, std::string line) {
    std::vector<std::string> lines = good;
    lines[index] = std::move(line);
    return Joined(lines);
  };
  cases.push_back({"8 input bounds", with(0, "1 2 3 4 5 6 7 8"), 1});
  cases.push_back({"empty output bound", with(2, "   "), 3});
  cases.push_back({"9 hidden weights", with(10, "1 2 3 4 5 6 7 8 9"), 11});
  cases.push_back({"10 output weights", with(16, "1 2 3 4 5 6 7 8 9 10"), 17});
  cases.push_back({"119 characters", with(4, std::string(119, '-')), 5});
  // This line still has its ten values in front; the added spaces alone make it too long.
  cases.push_back({"long value line", with(5, good[5] + std::string(119, ' ')), 6});
  cases.push_back({"ends at Ctrl-Z", with(9, good[9] + "\x1a"), 11});
  // A value that is not finite would carry into every neural value and the verdict.
  cases.push_back({"a weight too large for a float", with(5, "1e39 1 2 3 4 5 6 7 8 9"), 6});
  // The 1e39 above exceeds the largest float, about 3.4e38, though a double holds it; 1e999 is too
  // large even for a double.
  cases.push_back({"an infinite bound", with(3, "1e999"), 4});
  for (const Case& c : cases) {
    // Starts each case from the base directory, whatever directory the read before it ended in.
    EnterDirectory(state_.Base_Path);
    const std::string name = c.text.empty() ? "NONE.NET" : "BAD.NET";
    if (!c.text.empty()) Write(name, c.text);
    Read(name);
    // What the program always said, then where the file was looked for and what makes it.
    const std::string where = " the neural-net directory " + nets_.path();
    // A missing file is reported without a line number; a damaged one names the line where reading
    // failed.
    const std::string told = c.text.empty()
                                 ? name + " is not in" + where + ": Analysis > Train Neural Nets... makes it"
                                 : name + " in" + where + " cannot be read at line " + std::to_string(c.line) +
                                       ": Analysis > Train Neural Nets... makes it anew";
    EXPECT_EQ(ProblemTexts(problems_),
              std::vector<std::string>{"Could not find neural net files. " + told + " (orvant-cli train)."})
        << c.what;
    ASSERT_FALSE(problems_.empty());
    EXPECT_EQ(problems_[0].file, name) << c.what;
    EXPECT_EQ(problems_[0].line, c.line) << c.what;
    // The store still holds the good network read at the start. In the first damaged case eight of
    // nine bounds convert, so storing values before the whole file is accepted would show here.
    ExpectStored(values_);
  }
}

TEST_F(NetStoreTest, ANewStoreIsAllZero) {
  ExpectStored(NetworkValues{});
  // Stored does not look at the vectors of the layers, so they are checked here, including the one
  // element past the neuron count of each layer.
  for (int layer = 0; layer < NetworkStore::NumberOfLayers; ++layer)
    for (int i = 0; i <= NetworkStore::NumberOfNeurons[layer]; ++i) EXPECT_EQ(store_.Vector(layer)[i], 0.0f);
}

}  // namespace
