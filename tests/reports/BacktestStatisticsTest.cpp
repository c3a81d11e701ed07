// The walk-forward test's statistics on made-up markets whose future is known: one whose trend
// persists, so that an up trend precedes a rise, and random walks, where nothing precedes
// anything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/NetFileFormat.h"
#include "base/CNumbers.h"
#include "base/SeededRandom.h"
#include "reports/Backtest.h"
#include "reports/BacktestStatistics.h"
#include "reports/BacktestText.h"
#include "tests/analysis/NetTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// A market file of `days` bars whose log close moves by `drift(day)` plus noise of 1% a day.
template <class Drift>
std::string MarketText(int days, std::uint64_t seed, Drift drift) {
  SeededRandom random(seed);
  std::string text;
  double close = 100.0;
  for (int day = 0; day < days; ++day) {
    const double open = close;
    close = open * std::exp(drift(day) + 0.01 * random.Normal());
    const double high = std::max(open, close) * (1.0 + 0.004 * random.Uniform());
    const double low = std::min(open, close) * (1.0 - 0.004 * random.Uniform());
    text += FormatC("%d    %f    %f    %f    %f\r\n", 100000 + day, open, high, low, close);
  }
  return text;
}

void WriteNetwork(const std::string& path) { test::WriteFile(path, FormatNetworkFile(nettest::WideNetwork())); }

struct Markets {
  test::TempDir data, nets;
  BacktestMarket Walk(const std::string& file, const std::string& text) {
    test::WriteFile(data / file, text);
    WriteNetwork(nets / (file.substr(0, file.find('.')) + ".NET"));
    BacktestMarket market = WalkMarket(data.path(), nets.path(), file, BacktestOptions{});
    EXPECT_EQ(market.refusal, "");
    return market;
  }
};

const VerdictRow& Row(const BacktestSummary& summary, const std::string& name) {
  for (const VerdictRow& row : summary.verdicts)
    if (row.Name() == name) return row;
  ADD_FAILURE() << "no row " << name;
  return summary.verdicts.front();
}

std::vector<std::string> Skilful(const BacktestSummary& summary) {
  std::vector<std::string> names;
  for (const VerdictRow& row : summary.verdicts)
    if (row.finding == Finding::Skilful) names.push_back(row.Name());
  return names;
}

TEST(BacktestStatistics, AnUpTrendThatPersistsIsSkilfulForARise) {
  // Stretches of 60 days drifting up by 0.5% a day, then 60 drifting down.
  Markets markets;
  const BacktestMarket market =
      markets.Walk("TREND.DAT", MarketText(2500, 7, [](int day) { return (day / 60) % 2 == 0 ? 0.005 : -0.005; }));
  const BacktestSummary summary = Summarize({&market}, 5);
  ASSERT_EQ(summary.days, market.days.size() - 5);
  const VerdictRow& all = summary.verdicts.front();
  const VerdictRow& up = Row(summary, "General Trend: Up");
  EXPECT_EQ(up.finding, Finding::Skilful) << FindingText(up);
  EXPECT_GT(up.shareRising.low, all.shareRising.value);
  EXPECT_EQ(Row(summary, "General Trend: Down").finding, Finding::Skilful);
  EXPECT_EQ(Row(summary, "Overall Strength: Moderate").finding, Finding::NoDirection);
  // The intervals hold their figure.
  for (const VerdictRow& row : summary.verdicts) {
    if (row.days == 0) continue;
    EXPECT_LE(row.meanMove.low, row.meanMove.value) << row.Name();
    EXPECT_GE(row.meanMove.high, row.meanMove.value) << row.Name();
  }
}

TEST(BacktestStatistics, RandomWalksHaveNoSkilfulVerdict) {
  Markets markets;
  std::vector<BacktestMarket> walks;
  for (std::uint64_t seed : {11, 12, 13, 14, 15})
    walks.push_back(
        markets.Walk("WALK" + std::to_string(seed) + ".DAT", MarketText(2500, seed, [](int) { return 0.0; })));
  std::vector<const BacktestMarket*> all;
  for (const BacktestMarket& walk : walks) {
    const BacktestSummary summary = Summarize({&walk}, 5);
    EXPECT_GT(summary.tested, 5u) << walk.name;
    EXPECT_EQ(Skilful(summary), std::vector<std::string>{}) << walk.name;
    all.push_back(&walk);
  }
  const BacktestSummary pooled = Summarize(all, 5);
  EXPECT_EQ(pooled.days, 5 * (walks[0].days.size() - 5));
  EXPECT_EQ(Skilful(pooled), std::vector<std::string>{});
}

TEST(BacktestStatistics, TheStopAndTheNeuralPriceAreCountedAgainstTheirRules) {
  // Every day rises: the stop is never hit and "up every day" is always right.
  Markets markets;
  std::string text;
  for (int day = 0; day < 300; ++day) {
    const double close = 100.0 + day;
    text += FormatC("%d    %f    %f    %f    %f\r\n", 100000 + day, close - 0.5, close + 0.25, close - 0.75, close);
  }
  const BacktestMarket market = markets.Walk("RISE.DAT", text);
  const BacktestSummary summary = Summarize({&market}, 5);
  EXPECT_EQ(summary.stop.hits, 0u);
  EXPECT_EQ(summary.neural.days, summary.days);
  EXPECT_EQ(summary.neural.upEveryDay.value, 1.0);
  EXPECT_EQ(summary.neural.repeat.value, 1.0);
  EXPECT_EQ(summary.verdicts.front().shareRising.value, 1.0);
  EXPECT_NEAR(summary.verdicts.front().meanMove.value, 100.0 * 5.0 / 200.0, 1.5);
}

TEST(BacktestStatistics, SummarizingNoDayGivesNoFigures) {
  const BacktestSummary summary = Summarize({}, 5);
  EXPECT_EQ(summary.days, 0u);
  EXPECT_TRUE(std::isnan(summary.verdicts.front().meanMove.value));
  EXPECT_EQ(summary.tested, 0u);
}

}  // namespace
