// The picture of a verdict's moves in Verdict History: made from the condensed days of many
// markets at once, it is the one made from their moves one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SeededRandom.h"
#include "platform/recording/RecordingSurface.h"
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

namespace {

// Moves from a few values only, so that many days share the size at the 98th percentile, and
// sizes of very different magnitudes.
BacktestMarket CoarseMarket(const std::string& name, int days, std::uint64_t seed) {
  BacktestMarket market = RandomMarket(name, days, seed);
  SeededRandom random(seed + 100);
  const float values[] = {-0.0f, 0.0f, 0.25f, -0.5f, 3.0f, -3.0f, 1e-6f, 250.0f, -7.5f};
  for (VerdictDay& day : market.verdicts[0]) day.move = values[random.Below(std::size(values))];
  return market;
}

TEST(VerdictPicture, TheMovesCountedOnSeveralThreadsGiveThePictureOfOneThread) {
  std::vector<BacktestMarket> made;
  for (int m = 0; m < 7; ++m) made.push_back(CoarseMarket("M" + std::to_string(m), 300 + 97 * m, 10 + m));
  made.push_back(RandomMarket("R", 900, 5));
  std::vector<const BacktestMarket*> markets;
  for (const BacktestMarket& market : made) markets.push_back(&market);
  const MoveBands one = CountMoveBands(markets, 1);
  for (int row = 0; row <= 12; ++row) {
    const MoveDistribution plain = DistributionOf(VerdictMoves(markets, row), VerdictMoves(markets, 0));
    const MoveDistribution counted = DistributionOf(one, row);
    EXPECT_EQ(counted.reach, plain.reach) << row;
    EXPECT_EQ(counted.verdictDays, plain.verdictDays) << row;
    EXPECT_EQ(counted.allCounts, plain.allCounts) << row;
    EXPECT_EQ(counted.verdictCounts, plain.verdictCounts) << row;
  }
  for (const unsigned threads : {2u, 3u, 8u, 20u}) {
    const MoveBands many = CountMoveBands(markets, threads);
    EXPECT_EQ(many.reach, one.reach) << threads;
    EXPECT_EQ(many.days, one.days) << threads;
    EXPECT_EQ(many.rowDays, one.rowDays) << threads;
    EXPECT_EQ(many.counts, one.counts) << threads;
  }
}

// Each step of a curve is as high as its share of the tallest band's height, rounded up to a whole
// pixel, and the tallest band reaches the top. 350 days of 4,940 against 380 make a step of
// exactly 105 of 114 pixels, which adding up 1/4,940 a day at a time put a pixel higher.
TEST(VerdictPicture, AStepIsAsHighAsItsShareOfTheTallestBand) {
  // Bands one percent wide (the 98th percentile of the sizes is 12.5), each move at its band's
  // middle: band b holds the moves of b - 12 percent.
  std::vector<int> days(kMoveBands, 189);
  days[3] = 83, days[11] = 350, days[12] = 380, days[13] = 190, days[0] = 196, days[24] = 150;
  std::vector<double> moves;
  for (int band = 0; band < kMoveBands; ++band)
    moves.insert(moves.end(), static_cast<std::size_t>(days[band]), band == 24 ? 12.5 : band - 12.0);
  ASSERT_EQ(moves.size(), 4940u);
  const MoveDistribution d = DistributionOf(moves, moves);
  ASSERT_EQ(d.reach, 12.5);
  SurfaceRecord record;
  {
    RecordingSurface surface(record, 702, 156, TextMetrics{8, 16, 0});
    DrawMoveDistribution(surface, d, "All days");
  }
  // The baseline at y 136, the top of the curves at 22: 114 pixels for the tallest band.
  const std::vector<RecordedLine> steps = record.LinesOf({150, 150, 150});
  ASSERT_EQ(steps.size(), 2u * kMoveBands);
  const auto stepAt = [&](int band) { return steps[2 * band + 1].y0; };
  EXPECT_EQ(stepAt(12), 22);
  EXPECT_EQ(stepAt(11), 136 - 105);  // 350 / 380 of 114 pixels: 105 exactly
  EXPECT_EQ(stepAt(13), 136 - 57);   // a half: 57 exactly
  EXPECT_EQ(stepAt(3), 136 - 25);    // 24.9 rounded up
  EXPECT_EQ(stepAt(24), 136 - 45);   // 45
}

}  // namespace
