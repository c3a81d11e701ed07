// One rule for which days count, in analyze, train and backtest: a day whose window analyze
// refuses is left out of training and of the walk-forward test, and both say how many they left
// out and why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// Lines of the synthetic market, each one read of the loader.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end + 1 - at));
    at = end + 1;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lines[i];
  return text;
}

// The line with its high replaced.
std::string WithHigh(const std::string& line, const std::string& high) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < line.size() && line[at] != '\r') {
    const std::size_t end = line.find_first_of(" \r", at);
    fields.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(' ', end);
  }
  fields[2] = high;
  return fields[0] + "    " + fields[1] + "    " + fields[2] + "    " + fields[3] + "    " + fields[4] + "\r\n";
}

class DayRule : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(base / "data");
    lines_ = Lines(test::SyntheticMarket(400, 930101, 380.0, 3));
    lines_[kHuge] = WithHigh(lines_[kHuge], "1e30");
    lines_[kGarbage] = "not a line of prices\r\n";
    test::WriteFile(base / "data/M.DAT", Join(lines_, lines_.size()));
  }
  int Run(const std::string& args) {
    return test::RunCommand("cd '" + base.path() + "' && '" ORVANT_CLI "' " + args, &out, &err);
  }
  // What analyze says of the file cut right after line `last` (from 0).
  std::string AnalyzeCutAfter(std::size_t last) {
    test::WriteFile(base / "data/CUT.DAT", Join(lines_, last + 1));
    Run("analyze --data data --nets nets --out out CUT.DAT");
    return err;
  }

  static constexpr std::size_t kHuge = 150;     // a high of 1e30
  static constexpr std::size_t kGarbage = 300;  // a line the loader does not accept
  test::TempDir base;
  std::vector<std::string> lines_;
  std::string out, err;
};

TEST_F(DayRule, TrainAndBacktestLeaveOutTheDaysAnalyzeRefusesAndSaySo) {
  std::filesystem::create_directories(base / "out");
  ASSERT_EQ(Run("train --epochs 20 --data data --nets nets M.DAT"), 0) << err;
  // The windows that hold the huge high in a row the indicators reach are refused (all but the
  // one where it is the oldest row); so is the day before it, whose move to it is no move to
  // learn; and the 60 days whose window holds the unreadable line, the line itself included.
  std::smatch found;
  const std::string trained = out;
  ASSERT_TRUE(std::regex_search(trained, found,
                                std::regex("  (\\d+) days left out: 60 whose window holds a line that cannot be read, "
                                           "(\\d+) whose window holds values too large to analyse, 1 whose next day "
                                           "is left out\n")))
      << trained;
  const int tooLarge = std::stoi(found[2]);
  EXPECT_EQ(std::stoi(found[1]), 60 + tooLarge + 1);
  EXPECT_EQ(tooLarge, 59);
  // The figures are those of ordinary prices: finite and of the size of the market's moves.
  ASSERT_TRUE(std::regex_search(trained, found, std::regex("network ([-+.e0-9]+), no change ([-+.e0-9]+)"))) << trained;
  for (int figure = 1; figure <= 2; ++figure) {
    const double value = std::strtod(found[figure].str().c_str(), nullptr);
    EXPECT_TRUE(std::isfinite(value) && value < 1e6) << trained;
  }

  ASSERT_EQ(Run("backtest --data data --nets nets M.DAT"), 0) << err;
  EXPECT_EQ(err, "M.DAT: " + std::to_string(60 + tooLarge) +
                     " days left out: 60 whose window holds a line that cannot be read, " + std::to_string(tooLarge) +
                     " whose window holds values too large to analyse\n");
  // 400 lines: 59 without enough data before them, the others tested unless left out.
  EXPECT_NE(out.find("M (M.DAT): " + std::to_string(400 - 59 - 60 - tooLarge) + " days from "), std::string::npos)
      << out;

  // analyze on the file cut after a day agrees: the days inside the huge high's windows are refused,
  // those around them are not.
  ASSERT_EQ(Run("train --epochs 2 --data data --nets nets M.DAT"), 0) << err;
  std::filesystem::copy_file(base / "nets/M.NET", base / "nets/CUT.NET");
  EXPECT_NE(AnalyzeCutAfter(kHuge).find("Values too large to analyse."), std::string::npos) << err;
  EXPECT_NE(AnalyzeCutAfter(kHuge + 58).find("Values too large to analyse."), std::string::npos) << err;
  EXPECT_EQ(AnalyzeCutAfter(kHuge + 59).find("Values too large"), std::string::npos) << err;
  EXPECT_EQ(AnalyzeCutAfter(kHuge - 1).find("Values too large"), std::string::npos) << err;
}

}  // namespace
