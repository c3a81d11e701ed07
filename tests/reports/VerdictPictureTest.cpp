// The picture of a verdict's moves in Verdict History: made from the condensed days of many
// markets at once, it is the one made from their moves one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SeededRandom.h"
#include "reports/VerdictHistoryDialog.h"

namespace {

BacktestMarket RandomMarket(const std::string& name, int days, std::uint64_t seed) {
  BacktestMarket market;
  market.name = name;
  market.verdicts.resize(1);
  SeededRandom random(seed);
  for (int t = 0; t < days; ++t) {
    VerdictDay day;
    day.date = static_cast<float>(1000101 + t);
    day.move = static_cast<float>(1.5 * random.Normal());
    day.trend = static_cast<std::uint8_t>(1 + random.Below(3));
    day.third = static_cast<std::uint8_t>(4 + random.Below(6));
    day.outlook = static_cast<std::uint8_t>(10 + random.Below(3));
    market.verdicts[0].push_back(day);
  }
  return market;
}

TEST(VerdictPicture, TheCondensedDaysGiveThePictureOfTheirMoves) {
  const BacktestMarket a = RandomMarket("A", 700, 1), b = RandomMarket("B", 450, 2), none = RandomMarket("C", 0, 3);
  const std::vector<const BacktestMarket*> markets{&a, &none, &b};
  for (int row = 0; row <= 12; ++row) {
    const MoveDistribution fast = DistributionOf(markets, row);
    const MoveDistribution plain = DistributionOf(VerdictMoves(markets, row), VerdictMoves(markets, 0));
    EXPECT_EQ(fast.reach, plain.reach) << row;
    EXPECT_EQ(fast.allDays, 1150u) << row;
    EXPECT_EQ(fast.verdictDays, plain.verdictDays) << row;
    EXPECT_EQ(fast.all, plain.all) << row;
    if (plain.verdictDays > 0) {
      EXPECT_EQ(fast.verdict, plain.verdict) << row;
    }
  }
  EXPECT_GT(DistributionOf(markets, 2).verdictDays, 300u);
  const MoveDistribution empty = DistributionOf(std::vector<const BacktestMarket*>{&none}, 1);
  EXPECT_EQ(empty.allDays, 0u);
  EXPECT_EQ(empty.reach, 1.0);
}

}  // namespace
