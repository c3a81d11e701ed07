/*
 * Checks the generated sample markets, both as numbers and as files that the program loads. The
 * statistical tests turn closes into daily moves and compare these by correlation, between markets
 * and between neighbouring days of one market. The last test writes the files, loads them through
 * the program's own loader and compares the stored rows with the generated bars. Fixed thresholds
 * and exact texts work because the generator must give the same markets at each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "marketdata/MarketFile.h"
#include "marketdata/SyntheticMarkets.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives the relative change from each close to the next, so n bars give n - 1 moves: closes of 100
// and 102 give 0.02. Closes must not be zero.
std::vector<double> CloseMoves(const SyntheticMarket& market) {
  std::vector<double> moves;
  for (std::size_t i = 1; i < market.bars.size(); ++i)
    moves.push_back(market.bars[i].close / market.bars[i - 1].close - 1.0);
  return moves;
}

// Pearson correlation from running sums: the covariance divided by the root of the product of the
// variances. For {1, 2} and {2, 4} this is (5 - 4.5) / sqrt(0.25 * 1) = 1. Needs b at least as
// long as a, and neither series empty or constant, or the divisor is zero.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sa += a[i], sb += b[i], saa += a[i] * a[i], sbb += b[i] * b[i], sab += a[i] * b[i];
  }
  return (sab / n - sa / n * sb / n) / std::sqrt((saa / n - sa * sa / n / n) * (sbb / n - sb * sb / n / n));
}

// How much a large move tends to follow a large move: the first autocorrelation of |move|.
double VolatilityClustering(const std::vector<double>& moves) {
  std::vector<double> size;
  for (double m : moves) size.push_back(std::fabs(m));
  // Pairs each day's size with the next day's by leaving out the last element in one copy and the
  // first in the other. The moves must not be empty, as end() - 1 would then be invalid.
  return Correlation(std::vector<double>(size.begin(), size.end() - 1),
                     std::vector<double>(size.begin() + 1, size.end()));
}

std::map<std::string, SyntheticMarket> ByName() {
  std::map<std::string, SyntheticMarket> markets;
  // std::move is only a cast, so the file name is still intact when it serves as the key; the
  // contents move in the assignment that follows.
  for (SyntheticMarket& m : SampleMarkets()) markets[m.fileName] = std::move(m);
  return markets;
}

TEST(SyntheticMarkets, AreTheSameEveryTime) {
  const std::vector<SyntheticMarket> first = SampleMarkets(), second = SampleMarkets();
  ASSERT_EQ(first.size(), 6u);
  for (std::size_t m = 0; m < first.size(); ++m) {
    EXPECT_EQ(first[m].fileName, second[m].fileName);
    EXPECT_EQ(MarketFileText(first[m].bars), MarketFileText(second[m].bars)) << first[m].fileName;
  }
}

TEST(SyntheticMarkets, AreThreeYearsOfSoundWeekdayBars) {
  for (const SyntheticMarket& market : SampleMarkets()) {
    SCOPED_TRACE(market.fileName);
    // 260 + 262 + 261 weekdays make 783, so holidays are not left out.
    EXPECT_EQ(market.bars.size(), 783u);  // the weekdays of 2023 to 2025
    EXPECT_EQ(market.bars.front().date, 230102u);
    EXPECT_EQ(market.bars.back().date, 251231u);
    for (std::size_t i = 0; i < market.bars.size(); ++i) {
      const SyntheticBar& b = market.bars[i];
      if (i > 0) {
        ASSERT_GT(b.date, market.bars[i - 1].date);
      }
      ASSERT_GT(b.low, 0.0);
      // Together with the positive low, this keeps every close above zero, which the division in
      // CloseMoves needs.
      ASSERT_LE(b.low, std::min(b.open, b.close));
      ASSERT_GE(b.high, std::max(b.open, b.close));
    }
  }
}

TEST(SyntheticMarkets, MoveTogetherAgainstEachOtherAndInClustersAtDifferentMagnitudes) {
  const auto markets = ByName();
  const std::vector<double> alpha = CloseMoves(markets.at("ALPHA.DAT"));
  EXPECT_GT(Correlation(alpha, CloseMoves(markets.at("BETA.DAT"))), 0.7);
  EXPECT_LT(Correlation(alpha, CloseMoves(markets.at("GAMMA.DAT"))), -0.5);
  EXPECT_LT(std::fabs(Correlation(alpha, CloseMoves(markets.at("DELTA.DAT")))), 0.15);
  // The starting values lie beyond any expected price on either side, so the first bar replaces
  // both.
  double lowest = 1e300, highest = 0;
  for (const auto& [name, market] : markets) {
    EXPECT_GT(VolatilityClustering(CloseMoves(market)), 0.05) << name;
    for (const SyntheticBar& b : market.bars) lowest = std::min(lowest, b.low), highest = std::max(highest, b.high);
  }
  EXPECT_GT(highest / lowest, 1000.0);
}

TEST(SyntheticMarkets, WrittenFilesHoldDailyEntryLinesThatTheProgramLoads) {
  test::TempDir data;
  const std::optional<Problem> refused = WriteSampleMarkets(data.path());
  ASSERT_FALSE(refused.has_value()) << ProblemText(*refused);
  ProgramState state;
  state.paths.dataDir = data.path();
  const std::vector<SyntheticMarket> markets = SampleMarkets();
  std::vector<std::string> files;
  for (const SyntheticMarket& market : markets) {
    const std::string text = test::ReadFile(data / market.fileName);
    EXPECT_EQ(text, MarketFileText(market.bars));
    // The first line in the layout of the daily entry: four blanks apart, six decimals, CR LF.
    const SyntheticBar& b = market.bars[0];
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              FormatC("%lu    %f    %f    %f    %f\r\n", b.date, b.open, b.high, b.low, b.close));
    files.push_back(market.fileName);
  }
  SetMarketList(state, files);
  {
    // The block ends the change of directory as soon as loading is done.
    test::ScopedCwd cwd(data.path());
    EXPECT_TRUE(LoadMarketFiles(state).empty());
  }
  std::size_t m = 0;
  for (const AnalData* record = state.HeadFile; record != nullptr; record = record->next, ++m) {
    ASSERT_LT(m, markets.size());
    EXPECT_EQ(record->name + ".DAT", markets[m].fileName);
    ASSERT_EQ(DataRows(*record), 60);
    for (int r = 0; r < 60; ++r) {
      // The loader keeps the last 60 bars, so row 0 is bar 783 - 60 = 723 and row 59 is bar 782.
      const SyntheticBar& b = markets[m].bars[markets[m].bars.size() - 60 + r];
      EXPECT_EQ(record->Market_Info[r][col::date], static_cast<float>(b.date));
      // The file holds six decimals, so the expected value goes through the same text first. It is
      // then scaled by 32 in double and narrowed to float last, which makes an exact comparison
      // possible.
      const double written = ParseDouble(FormatC("%f", b.high).c_str());
      EXPECT_EQ(record->Market_Info[r][col::high], static_cast<float>(written * 32.0));
    }
  }
  // Fewer records than markets would pass the loop unnoticed.
  EXPECT_EQ(m, markets.size());
}

}  // namespace
