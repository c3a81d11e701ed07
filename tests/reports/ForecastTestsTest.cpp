// The forecast tests of the neural price against plain rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/SeededRandom.h"
#include "reports/ForecastTests.h"

namespace {

TEST(ForecastTests, StudentsTAgreesWithItsTables) {
  // Two-sided 5% points: 2.228 at 10 degrees of freedom, 2.042 at 30; 1.96 for the normal.
  EXPECT_NEAR(StudentT(2.228, 10), 0.975, 2e-4);
  EXPECT_NEAR(StudentT(-2.042, 30), 0.025, 2e-4);
  EXPECT_NEAR(StudentT(1.0, 1), 0.75, 1e-9);  // Cauchy
  EXPECT_NEAR(StandardNormal(1.959963984540054), 0.975, 1e-12);
  EXPECT_DOUBLE_EQ(StudentT(0, 7), 0.5);
}

TEST(ForecastTests, DieboldMarianoTellsAClearlyBetterForecastAndNotNoise) {
  SeededRandom random(4);
  std::vector<DatedValue> better, noise, sameDay;
  for (std::uint32_t t = 0; t < 500; ++t) {
    better.push_back({t, -0.3 + random.Normal()});
    noise.push_back({t, random.Normal()});
    // Two markets on each day with the same difference: they count as one observation of the day.
    sameDay.push_back({t / 2, noise.back().value});
  }
  const ForecastTest clear = DieboldMariano(better);
  EXPECT_LT(clear.mean, 0);
  EXPECT_LT(clear.p, 1e-6);
  EXPECT_GT(DieboldMariano(noise).p, 0.01);
  // The small-sample factor sqrt((n - 1) / n) and the sum per day: the statistic of the pairs is
  // that of their day sums.
  const ForecastTest alone = DieboldMariano(noise), paired = DieboldMariano(sameDay);
  EXPECT_EQ(alone.days, 500u);
  EXPECT_NE(alone.statistic, paired.statistic);
  EXPECT_DOUBLE_EQ(DieboldMariano({{0, 1.0}, {1, 1.0}}).p, 1.0);  // no variance: no test
}

TEST(ForecastTests, PesaranTimmermannTellsASignForecastFromChance) {
  SeededRandom random(8);
  SignForecasts right, guess, always;
  for (int t = 0; t < 400; ++t) {
    const bool up = random.Uniform() < 0.55;
    right.actualUp.push_back(up), right.forecastUp.push_back(random.Uniform() < 0.7 ? up : !up);
    guess.actualUp.push_back(up), guess.forecastUp.push_back(random.Uniform() < 0.5);
    always.actualUp.push_back(up), always.forecastUp.push_back(true);
  }
  EXPECT_LT(PesaranTimmermann({right}).p, 1e-6);
  EXPECT_GT(PesaranTimmermann({guess}).p, 0.01);
  // "Up every day" is right on every rising day, yet tells nothing: it has no test.
  EXPECT_EQ(PesaranTimmermann({always}).p, 1.0);
  // Stratified: a good market and a guessing one together are still told from chance.
  EXPECT_LT(PesaranTimmermann({right, guess}).p, 1e-3);
}

}  // namespace
