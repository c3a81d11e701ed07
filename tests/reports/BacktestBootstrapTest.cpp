// The block bootstrap of the run's calendar and its automatic block length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/SeededRandom.h"
#include "reports/BacktestBootstrap.h"

namespace {

// An autoregressive series x_t = phi x_{t-1} + e_t.
std::vector<double> Autoregressive(double phi, int n, std::uint64_t seed) {
  SeededRandom random(seed);
  std::vector<double> x(n);
  double last = 0;
  for (double& v : x) v = last = phi * last + random.Normal();
  return x;
}

TEST(BacktestBootstrap, TheAutomaticLengthGrowsWithTheSeriesMemory) {
  // The rule's length for an AR(1) is about (2 phi / (1 - phi^2))^(2/3) (3 n / 2)^(1/3); the
  // cap min(3 sqrt n, n / 3) holds it for a series that almost never forgets.
  struct Case {
    double phi;
    int low, high;
  } cases[] = {{0.0, 1, 4}, {0.5, 8, 20}, {0.9, 30, 75}, {0.999, 100, 150}};
  for (const Case& c : cases) {
    const int length = AutomaticBlockLength(Autoregressive(c.phi, 2500, 3));
    EXPECT_GE(length, c.low) << c.phi;
    EXPECT_LE(length, c.high) << c.phi;
  }
  EXPECT_EQ(AutomaticBlockLength(std::vector<double>(100, 2.0)), 1);  // no variance
  EXPECT_EQ(AutomaticBlockLength({1, 2, 3}), 1);                      // too short
}

TEST(BacktestBootstrap, BlockSumsCountEachDayAsOftenAsTheBlocksCoverItsDate) {
  // A market of 5 days on a calendar of 8 (two days share date 3); the quantities are a count and
  // the day's number, so the sums tell which days were taken how often.
  const std::size_t calendar = 8;
  const std::vector<std::uint32_t> dates = {1, 3, 3, 4, 7};
  std::vector<std::int64_t> values;
  for (std::size_t d = 0; d < dates.size(); ++d) values.insert(values.end(), {1, static_cast<std::int64_t>(d + 1)});
  const BlockSums sums(calendar, dates, values, 2);
  const BlockSums kept(calendar, dates, 2, 1, [&](std::size_t d, std::int64_t* row) { row[0] += values[2 * d]; });
  for (const int length : {1, 3, 8}) {
    const CalendarBlocks blocks(calendar, length, 50, 9);
    ASSERT_EQ(blocks.BlocksPerResample(), static_cast<int>((calendar + length - 1) / length));
    for (int b = 0; b < blocks.Resamples(); ++b) {
      std::vector<int> cover(calendar, 0);
      for (int j = 0; j < blocks.BlocksPerResample(); ++j)
        for (int i = 0; i < length; ++i) ++cover[(blocks.Starts(b)[j] + i) % calendar];
      std::int64_t count = 0, weighted = 0;
      for (std::size_t d = 0; d < dates.size(); ++d) count += cover[dates[d]], weighted += cover[dates[d]] * (d + 1);
      std::int64_t got[2];
      sums.Sum(blocks, b, got);
      EXPECT_EQ(got[0], count) << "length " << length << " resample " << b;
      EXPECT_EQ(got[1], weighted) << "length " << length << " resample " << b;
      // Keeping the first quantity only sums it alike and leaves the rest of the row alone.
      std::int64_t first[2] = {-5, -7};
      kept.Sum(blocks, b, first);
      EXPECT_EQ(first[0], count);
      EXPECT_EQ(first[1], -7);
    }
  }
}

TEST(BacktestBootstrap, WholeNumbersAreRoundedAsLlroundRoundsThem) {
  for (const double x :
       {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994, 1e-300,
        3.4999999999999996, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0, 9007199254740993.0, -1e18})
    EXPECT_EQ(RoundedWhole(x), std::llround(x)) << x;
  SeededRandom random(17);
  for (int i = 0; i < 200000; ++i) {
    const double x = random.Normal() * std::pow(10.0, static_cast<double>(random.Below(17)));
    ASSERT_EQ(RoundedWhole(x), std::llround(x)) << x;
  }
}

TEST(BacktestBootstrap, EachResampleHasBlocksOfItsOwnFixedByTheSeed) {
  const CalendarBlocks a(1000, 20, 30, 5), b(1000, 20, 30, 5), other(1000, 20, 30, 6);
  // Fewer resamples from the same seed are the first ones of more.
  const CalendarBlocks fewer(1000, 20, 10, 5);
  int differ = 0;
  for (int r = 0; r < 30; ++r)
    for (int j = 0; j < a.BlocksPerResample(); ++j) {
      EXPECT_EQ(a.Starts(r)[j], b.Starts(r)[j]);
      if (r < 10) {
        EXPECT_EQ(a.Starts(r)[j], fewer.Starts(r)[j]);
      }
      differ += a.Starts(r)[j] != other.Starts(r)[j] ? 1 : 0;
      EXPECT_LT(a.Starts(r)[j], 1000u);
    }
  EXPECT_GT(differ, 30 * a.BlocksPerResample() * 9 / 10);
  // Neither are the resamples of the next seed those of this one, one place on.
  int shifted = 0;
  for (int r = 0; r + 1 < 30; ++r)
    for (int j = 0; j < a.BlocksPerResample(); ++j) shifted += a.Starts(r + 1)[j] == other.Starts(r)[j] ? 1 : 0;
  EXPECT_LT(shifted, 29 * a.BlocksPerResample() / 10);
}

}  // namespace
