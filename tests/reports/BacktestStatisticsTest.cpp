// The walk-forward test's statistics on made-up markets whose future is known: one whose trend
// persists, so that an up trend precedes a rise, and random walks, where nothing precedes
// anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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
  // One generator serves the whole file, drawing a Normal and then two Uniforms for each day, so a
  // seed and a drift fix the text completely. Adding, dropping or reordering a draw changes each
  // later bar, and with it the markets that the thresholds below are checked against.
  SeededRandom random(seed);
  std::string text;
  double close = 100.0;
  for (int day = 0; day < days; ++day) {
    const double open = close;
    close = open * std::exp(drift(day) + 0.01 * random.Normal());
    // The high starts from the larger of open and close and the low from the smaller, each moved
    // outwards by at most 0.4%, so that low <= open, close <= high holds on each bar.
    const double high = std::max(open, close) * (1.0 + 0.004 * random.Uniform());
    const double low = std::min(open, close) * (1.0 - 0.004 * random.Uniform());
    text += FormatC("%d    %f    %f    %f    %f\r\n", 100000 + day, open, high, low, close);
  }
  return text;
}

// Each market gets the same network, so differences between walked markets come from their prices
// alone.
void WriteNetwork(const std::string& path) { test::WriteFile(path, FormatNetworkFile(nettest::WideNetwork())); }

// Holds the two directories a walk reads. Walk writes the market file and a network named after
// the part before the first dot, TREND.DAT giving TREND.NET, and both must be on disk before
// WalkMarket runs. The files stay there afterwards, so a test can walk the same file again with
// other options.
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

// Finds a row by its full name, label included. The reference points into `summary`, which
// therefore has to outlive it; a summary returned by a call must be stored first. An unknown name
// records a failure and yields the first row, so the test goes on, but this needs at least one
// verdict.
const VerdictRow& Row(const BacktestSummary& summary, const std::string& name) {
  for (const VerdictRow& row : summary.verdicts)
    if (row.Name() == name) return row;
  ADD_FAILURE() << "no row " << name;
  return summary.verdicts.front();
}

// Gives names rather than a count, so that a failed comparison with an empty list prints which
// rows were found skilful.
std::vector<std::string> Skilful(const BacktestSummary& summary) {
  std::vector<std::string> names;
  for (const VerdictRow& row : summary.verdicts)
    if (row.finding == Finding::Skilful) names.push_back(row.Name());
  return names;
}

TEST(BacktestStatistics, AnUpTrendThatPersistsIsSkilfulForARise) {
  // Stretches of 60 days drifting up by 0.5% a day, then 60 drifting down.
  Markets markets;
  // Integer division makes the stretches: days 0 to 59 give 0 and drift up, days 60 to 119 give 1
  // and drift down. Over five days the drift adds up to 2.5%, against noise of about 1% times the
  // square root of 5, or 2.2%.
  const BacktestMarket market =
      markets.Walk("TREND.DAT", MarketText(2500, 7, [](int day) { return (day / 60) % 2 == 0 ? 0.005 : -0.005; }));
  const BacktestSummary summary = Summarize({&market}, 5);
  // The last five walked days have no close five days later, so they cannot be counted at this
  // horizon.
  ASSERT_EQ(summary.days, market.days.size() - 5);
  const VerdictRow& all = summary.verdicts.front();
  const VerdictRow& up = Row(summary, "General Trend: Up");
  EXPECT_EQ(up.finding, Finding::Skilful) << FindingText(up);
  // Stricter than comparing the two shares: even the lower end of the interval for Up has to lie
  // above the share of rising days among all days.
  EXPECT_GT(up.shareRising.low, all.shareRising.value);
  EXPECT_EQ(Row(summary, "General Trend: Down").finding, Finding::Skilful);
  EXPECT_EQ(Row(summary, "Overall Strength: Moderate").finding, Finding::NoDirection);
  // The intervals hold their figure.
  for (const VerdictRow& row : summary.verdicts) {
    // Figures over no days are NaN, and a comparison with NaN is false, so an empty row would fail
    // both checks without being wrong.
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
    // Without this an empty list of skilful rows would also pass when hardly a row had been
    // tested.
    EXPECT_GT(summary.tested, 5u) << walk.name;
    EXPECT_EQ(Skilful(summary), std::vector<std::string>{}) << walk.name;
    // Taking addresses is sound only because `walks` is complete by now; another push_back could
    // move its elements and leave the pointers dangling.
    all.push_back(&walk);
  }
  const BacktestSummary pooled = Summarize(all, 5);
  // The first walk can stand for all five because each file has the same 2500 bars.
  EXPECT_EQ(pooled.days, 5 * (walks[0].days.size() - 5));
  EXPECT_EQ(Skilful(pooled), std::vector<std::string>{});
}

TEST(BacktestStatistics, TheStopAndTheNeuralPriceAreCountedAgainstTheirRules) {
  // Every day rises: the stop is never hit and "up every day" is always right.
  Markets markets;
  std::string text;
  for (int day = 0; day < 300; ++day) {
    const double close = 100.0 + day;
    // Each low is 0.75 under its own close but still 0.25 above the close before: day 1 closes at
    // 101 with a low of 100.25, after a close of 100. No price ever comes back to an earlier
    // close.
    text += FormatC("%d    %f    %f    %f    %f\r\n", 100000 + day, close - 0.5, close + 0.25, close - 0.75, close);
  }
  const BacktestMarket market = markets.Walk("RISE.DAT", text);
  const BacktestSummary summary = Summarize({&market}, 5);
  EXPECT_EQ(summary.stop.hits, 0u);
  EXPECT_EQ(summary.neural.days, summary.days);
  EXPECT_EQ(summary.neural.upEveryDay.value, 1.0);
  // Repeating the last move is right each day too, since the last move was also a rise.
  EXPECT_EQ(summary.neural.repeat.value, 1.0);
  EXPECT_EQ(summary.verdicts.front().shareRising.value, 1.0);
  // Five days add 5 points, which is 2.5% at a close of 200. The closes run from 100 to 399, so
  // the percentage falls from 5 to under 1.3 along the file, and the wide tolerance covers the
  // mean whichever day the walk starts on.
  EXPECT_NEAR(summary.verdicts.front().meanMove.value, 100.0 * 5.0 / 200.0, 1.5);
}

// A market made day by day without a file: each day's trend, its close and the close five days
// later as `outcome(day)` gives them (a log move), at a trailing volatility of `volatility(day)`.
template <class Trend, class Outcome, class Volatility>
BacktestMarket MadeMarket(const std::string& name, int days, Trend trend, Outcome outcome, Volatility volatility) {
  BacktestMarket market;
  market.file = name + ".DAT";
  market.name = name;
  for (int t = 0; t < days; ++t) {
    BacktestDay day;
    day.date = static_cast<float>(100000 + t);
    day.report.trend = trend(t);
    // These verdicts are the same on each day, so that the trend is the only one that can separate
    // some days from others.
    day.report.thirdLabel = "Market State:";
    day.report.third = "Neutral";
    day.report.outlook = "Sideways";
    day.close = 3200;
    day.previousClose = 3200;
    day.neuralPrice = 3200;
    day.hasNext = true;
    day.nextClose = 3201;
    // The single entry belongs to the single horizon condensed below. An outcome of 0.01 gives a
    // later close of 3200 * exp(0.01), about 3232.16. `outcome` is called once per day in rising
    // order, which keeps callers that draw random numbers in it repeatable.
    day.ahead = {{true, static_cast<float>(3200 * std::exp(outcome(t))), 3000}};
    day.trailingVolatility = volatility(t);
    market.days.push_back(day);
  }
  // Fills `verdicts` from `days`. It has to run after the last day is added, and again whenever a
  // test changes the days, or the judgement would rest on the earlier ones.
  CondenseDays(market, {5});
  return market;
}

// Exact equality with no tolerance, except that two NaNs count as equal; plain == would report a
// difference wherever both sides have no figure.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Looks in the first horizon only. A negative `market` means the pooled summary; otherwise it is
// the position of the market in the list given to JudgeRun.
const VerdictRow& Row(const BacktestFamily& family, int market, const std::string& name) {
  return Row(market < 0 ? family.horizons[0].overall : family.horizons[0].markets[market], name);
}

TEST(BacktestStatistics, APooledFindingCannotComeFromOneMarketsBaseRate) {
  // RISER rises on 70% of its days whatever the verdict, FALLER on 30%; Up comes on most of
  // RISER's days and few of FALLER's. Pooled plainly, Up days rise far more often than all days;
  // within each market they do not.
  SeededRandom random(21);
  const auto outcome = [&](double share) {
    // `share` is captured by value because it is a parameter that is gone once the outer lambda
    // returns, while the generator is shared by reference. RISER, built first, takes the first
    // 1500 draws and FALLER the next, so swapping the two changes both.
    return [&random, share](int) { return random.Uniform() < share ? 0.01 : -0.01; };
  };
  const auto steady = [](int) { return 0.01; };
  // Of each 200 days the first 40 are Sideways and 160 are Up; FALLER has it the other way round.
  // That makes 1180 Up days for RISER and 320 for FALLER, so pooled Up days rise about (0.7 * 1180
  // + 0.3 * 320) / 1500 = 61% of the time, against 50% for all days.
  const BacktestMarket riser = MadeMarket(
      "RISER", 1500, [](int t) { return (t / 40) % 5 ? "Up" : "Sideways"; }, outcome(0.7), steady);
  const BacktestMarket faller = MadeMarket(
      "FALLER", 1500, [](int t) { return (t / 40) % 5 ? "Sideways" : "Up"; }, outcome(0.3), steady);
  FamilyOptions options;
  options.resamples = 2000;
  const BacktestFamily family = JudgeRun({&riser, &faller}, options);
  const VerdictRow& pooledUp = Row(family, -1, "General Trend: Up");
  const VerdictRow& pooledAll = family.horizons[0].overall.verdicts.front();
  EXPECT_GT(pooledUp.shareRising.value - pooledAll.shareRising.value, 0.08);  // the plain pooled figure
  EXPECT_LT(std::fabs(pooledUp.difference.value), 0.05);                      // within the markets
  EXPECT_NE(pooledUp.finding, Finding::Skilful) << FindingText(pooledUp);
  EXPECT_NE(pooledUp.finding, Finding::Borderline) << FindingText(pooledUp);
}

TEST(BacktestStatistics, SizesAreJudgedInUnitsOfTrailingVolatility) {
  // The market's volatility doubles halfway, and Up comes only in the second half: its moves are
  // larger in percent, the same in units of volatility.
  SeededRandom random(5);
  const auto volatility = [](int t) { return t < 1000 ? 0.01 : 0.02; };
  // The move over five days is scaled by the square root of 5, so that divided by the volatility
  // over the same span it is a plain normal draw in both halves.
  const BacktestMarket market = MadeMarket(
      "VOL", 2000, [](int t) { return t >= 1000 && (t / 30) % 2 ? "Up" : "Sideways"; },
      [&](int t) { return volatility(t) * std::sqrt(5.0) * random.Normal(); }, volatility);
  FamilyOptions options;
  options.resamples = 2000;
  const BacktestFamily family = JudgeRun({&market}, options);
  const VerdictRow& sideways = Row(family, 0, "General Trend: Sideways");
  const VerdictRow& all = family.horizons[0].markets[0].verdicts.front();
  // Sideways holds the 1000 calm days and 500 of the volatile ones, so its mean size in percent is
  // (1000 * 1 + 500 * 2) / 1500 = 1.33 calm units against 1.5 for all days. The expected ratio of
  // 0.89 leaves room below 0.95.
  EXPECT_LT(sideways.meanAbsMove.value, 0.95 * all.meanAbsMove.value);  // smaller in percent
  EXPECT_LT(std::fabs(sideways.meanSize.value - all.meanSize.value), 0.05);
  EXPECT_NEAR(all.meanSize.value, std::sqrt(2.0 / 3.14159265358979), 0.05);  // E|Z| of a normal
  EXPECT_EQ(sideways.finding, Finding::NotShown) << FindingText(sideways);
}

TEST(BacktestStatistics, TheWholeRunIsOneFamilyOnTheSameBlocksOfDates) {
  Markets markets;
  const std::string text = MarketText(1200, 31, [](int) { return 0.0; });
  // The twins share text and network and differ only in name, so any difference between their
  // results must come from the resampling.
  const BacktestMarket first = markets.Walk("TWIN1.DAT", text), second = markets.Walk("TWIN2.DAT", text);
  const BacktestMarket other = markets.Walk("OTHER.DAT", MarketText(1200, 32, [](int) { return 0.0; }));
  FamilyOptions options;
  options.resamples = 1000;
  options.threads = 1;
  const BacktestFamily family = JudgeRun({&first, &second, &other}, options);
  // The family holds every tested row of every market and of the pooled summary.
  std::size_t tested = family.horizons[0].overall.tested;
  for (const BacktestSummary& s : family.horizons[0].markets) tested += s.tested;
  EXPECT_EQ(family.size, tested);
  EXPECT_GT(family.horizons[0].markets[2].tested, 0u);
  EXPECT_GT(family.horizons[0].overall.tested, 0u);
  // The block is the largest of the rows' own lengths; the sensitivity at twice and four times it.
  int largest = 0;
  for (const BacktestSummary* s : {&family.horizons[0].markets[0], &family.horizons[0].markets[1],
                                   &family.horizons[0].markets[2], &family.horizons[0].overall})
    for (const VerdictRow& row : s->verdicts) largest = std::max(largest, row.blockLength);
  EXPECT_EQ(family.block, largest);
  ASSERT_EQ(family.sensitivity.size(), 2u);
  EXPECT_EQ(family.sensitivity[0].block, 2 * family.block);
  EXPECT_EQ(family.sensitivity[1].block, std::min<int>(4 * family.block, static_cast<int>(family.calendarDays)));
  // Twin markets on the same dates are resampled on the same blocks: the same adjusted p values.
  for (std::size_t r = 1; r < family.horizons[0].markets[0].verdicts.size(); ++r) {
    EXPECT_EQ(family.horizons[0].markets[0].verdicts[r].adjustedP, family.horizons[0].markets[1].verdicts[r].adjustedP)
        << r;
    EXPECT_EQ(family.horizons[0].markets[0].verdicts[r].finding, family.horizons[0].markets[1].verdicts[r].finding)
        << r;
  }
  // The threads change nothing; a given block is taken as given.
  options.threads = 3;
  // A block of 0 asks for the automatic length, any other value is used as it is. It is set back
  // to 0 before the threaded run, which otherwise could not be compared with `family`; the three
  // threads stay set for both runs.
  options.block = 7;
  const BacktestFamily given = JudgeRun({&first, &second, &other}, options);
  EXPECT_EQ(given.block, 7);
  EXPECT_EQ(given.automaticBlock, family.automaticBlock);
  options.block = 0;
  const BacktestFamily threaded = JudgeRun({&first, &second, &other}, options);
  for (std::size_t m = 0; m < 3; ++m)
    for (std::size_t r = 0; r < family.horizons[0].markets[m].verdicts.size(); ++r) {
      EXPECT_EQ(threaded.horizons[0].markets[m].verdicts[r].adjustedP,
                family.horizons[0].markets[m].verdicts[r].adjustedP);
      // An interval may be NaN on both sides for a row without days, hence Same here rather than
      // EXPECT_EQ.
      EXPECT_TRUE(Same(threaded.horizons[0].markets[m].verdicts[r].shareRising.low,
                       family.horizons[0].markets[m].verdicts[r].shareRising.low));
    }
  for (std::size_t r = 0; r < family.horizons[0].overall.verdicts.size(); ++r)
    EXPECT_EQ(threaded.horizons[0].overall.verdicts[r].adjustedP, family.horizons[0].overall.verdicts[r].adjustedP);
}

TEST(BacktestStatistics, SummarizingNoDayGivesNoFigures) {
  // Even with no market the summary has its rows, so front() is valid; the missing mean shows as
  // NaN rather than as a zero that could pass for a figure.
  const BacktestSummary summary = Summarize({}, 5);
  EXPECT_EQ(summary.days, 0u);
  EXPECT_TRUE(std::isnan(summary.verdicts.front().meanMove.value));
  EXPECT_EQ(summary.tested, 0u);
}

}  // namespace

namespace {

void ExpectSameSummary(const BacktestSummary& a, const BacktestSummary& b, const std::string& scope) {
  // The loop indexes both lists by the same r, so a size mismatch has to stop here. ASSERT_EQ
  // leaves only this helper; the calling test continues.
  ASSERT_EQ(a.verdicts.size(), b.verdicts.size()) << scope;
  EXPECT_EQ(a.days, b.days) << scope;
  for (std::size_t r = 0; r < a.verdicts.size(); ++r) {
    const VerdictRow &x = a.verdicts[r], &y = b.verdicts[r];
    const std::string what = scope + " " + x.Name();
    EXPECT_EQ(x.days, y.days) << what;
    EXPECT_EQ(x.finding, y.finding) << what;
    for (const auto& [p, q] : {std::pair{x.meanMove, y.meanMove},
                               {x.medianMove, y.medianMove},
                               {x.shareRising, y.shareRising},
                               {x.meanSize, y.meanSize},
                               {x.difference, y.difference}})
      EXPECT_TRUE(Same(p.value, q.value) && Same(p.low, q.low) && Same(p.high, q.high)) << what;
    EXPECT_TRUE(Same(x.pValue, y.pValue) && Same(x.adjustedP, y.adjustedP)) << what;
  }
  EXPECT_EQ(a.stop.hits, b.stop.hits) << scope;
  EXPECT_TRUE(Same(a.neural.errorAgainstNoChange.p, b.neural.errorAgainstNoChange.p)) << scope;
  EXPECT_TRUE(Same(a.neural.errorAgainstRepeat.statistic, b.neural.errorAgainstRepeat.statistic)) << scope;
  EXPECT_TRUE(Same(a.neural.signAgainstUp.p, b.neural.signAgainstUp.p)) << scope;
  EXPECT_TRUE(Same(a.neural.signAgainstChance.p, b.neural.signAgainstChance.p)) << scope;
}

// Compares the first horizon only, so a family judged at several horizons would have the others
// left unchecked.
void ExpectSameFamily(const BacktestFamily& a, const BacktestFamily& b) {
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.block, b.block);
  ASSERT_EQ(a.horizons[0].markets.size(), b.horizons[0].markets.size());
  for (std::size_t m = 0; m < a.horizons[0].markets.size(); ++m)
    ExpectSameSummary(a.horizons[0].markets[m], b.horizons[0].markets[m], std::to_string(m));
  ExpectSameSummary(a.horizons[0].overall, b.horizons[0].overall, "all");
}

}  // namespace

TEST(BacktestStatistics, AWalkThatKeepsOnlyWhatTheStatisticsNeedIsJudgedAsOneThatKeepsEveryRow) {
  Markets markets;
  BacktestOptions lean;
  lean.keepDays = false;
  std::vector<BacktestMarket> full, kept;
  for (std::uint64_t seed : {31, 32}) {
    const std::string file = "LEAN" + std::to_string(seed) + ".DAT";
    full.push_back(markets.Walk(file, MarketText(1500, seed, [](int day) { return (day / 50) % 2 ? 0.003 : -0.002; })));
    // Reads the files that Walk wrote one line above, so the order matters, and the two walks
    // differ in nothing but `keepDays`.
    kept.push_back(WalkMarket(markets.data.path(), markets.nets.path(), file, lean));
    const BacktestMarket &a = full.back(), &b = kept.back();
    EXPECT_TRUE(b.days.empty());
    EXPECT_EQ(b.walkedDays, a.days.size());
    EXPECT_EQ(b.firstDate, a.days.front().date);
    EXPECT_EQ(b.lastDate, a.days.back().date);
    EXPECT_EQ(b.verdicts.at(0).size(), a.days.size() - 5);  // the last five have no whole horizon
  }
  FamilyOptions options;
  options.resamples = 600;
  // The lean markets have empty `days`, so equal families show that judging needs only the
  // condensed `verdicts`.
  ExpectSameFamily(JudgeRun({&full[0], &full[1]}, options), JudgeRun({&kept[0], &kept[1]}, options));
}

TEST(BacktestStatistics, DaysOutOfDateOrderAreJudgedInTheOrderOfTheirDates) {
  SeededRandom random(41);
  const auto outcome = [&](int) { return 0.01 * random.Normal(); };
  const auto trend = [](int t) { return (t / 30) % 3 ? "Up" : "Down"; };
  const BacktestMarket ordered = MadeMarket("ORDER", 900, trend, outcome, [](int) { return 0.01; });
  // A copy rather than a second MadeMarket call, which would draw new outcomes from the generator.
  // The copy also brings the verdicts in the old order, so they are condensed again after the
  // reversal.
  BacktestMarket reversed = ordered;
  std::reverse(reversed.days.begin(), reversed.days.end());
  CondenseDays(reversed, {5});
  ASSERT_EQ(reversed.verdicts.at(0).size(), ordered.verdicts.at(0).size());
  // Condensing keeps the order of the days it is given, so putting them in date order is left to
  // JudgeRun.
  EXPECT_EQ(reversed.verdicts[0].front().date, ordered.verdicts[0].back().date);
  FamilyOptions options;
  options.resamples = 600;
  const BacktestFamily a = JudgeRun({&ordered}, options), b = JudgeRun({&reversed}, options);
  // Two families without a tested row would agree trivially.
  EXPECT_GT(a.size, 0u);
  ExpectSameFamily(a, b);
}

namespace {

// Compares each day exactly, field by field, and the lengths too, since std::equal is given both
// ends. A NaN in a compared number would make even identical days differ.
bool SameDays(const std::vector<VerdictDay>& a, const std::vector<VerdictDay>& b) {
  const auto same = [](const VerdictDay& x, const VerdictDay& y) {
    return x.date == y.date && x.move == y.move && x.size == y.size && x.nextMove == y.nextMove &&
           x.neuralMove == y.neuralMove && x.lastMove == y.lastMove && x.trend == y.trend && x.third == y.third &&
           x.outlook == y.outlook && x.flags == y.flags;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

}  // namespace

TEST(BacktestStatistics, EveryHorizonOfARunIsInTheOneFamily) {
  Markets markets;
  const std::string text = MarketText(1500, 51, [](int day) { return (day / 70) % 2 ? 0.002 : -0.002; });
  markets.Walk("HOR.DAT", text);
  BacktestOptions both;
  both.horizons = {5, 20};
  const BacktestMarket two = WalkMarket(markets.data.path(), markets.nets.path(), "HOR.DAT", both);
  ASSERT_EQ(two.verdicts.size(), 2u);
  // One walk gives each horizon's days exactly as a walk of that horizon alone.
  for (std::size_t h = 0; h < 2; ++h) {
    BacktestOptions alone;
    alone.horizons = {both.horizons[h]};
    const BacktestMarket one = WalkMarket(markets.data.path(), markets.nets.path(), "HOR.DAT", alone);
    EXPECT_TRUE(SameDays(two.verdicts[h], one.verdicts.at(0))) << both.horizons[h];
  }
  // The longer horizon loses the last 20 days and the shorter one the last 5, hence 15 days
  // between them.
  EXPECT_EQ(two.verdicts[0].size(), two.verdicts[1].size() + 15);

  FamilyOptions options;
  options.resamples = 1000;
  // The automatic block is the largest length any row asks for, so adding the twenty-day rows
  // could change it and the p values of the two runs would no longer be comparable.
  options.block = 40;  // the same blocks for both runs
  options.horizons = {5};
  const BacktestFamily single = JudgeRun({&two}, options);
  options.horizons = {5, 20};
  const BacktestFamily family = JudgeRun({&two}, options);
  ASSERT_EQ(family.horizons.size(), 2u);
  EXPECT_EQ(family.horizons[1].horizon, 20);
  EXPECT_EQ(family.horizons[1].markets[0].horizon, 20);
  // With a single market the pooled summary adds nothing to the family, unlike in the run of three
  // markets above.
  EXPECT_EQ(family.size, family.horizons[0].markets[0].tested + family.horizons[1].markets[0].tested);
  EXPECT_GT(family.horizons[1].markets[0].tested, 0u);
  // The five-day claims are counted with the twenty-day ones: the same figures, and adjusted p
  // values no smaller than in a family of their own.
  const BacktestSummary &fiveAlone = single.horizons[0].markets[0], &fiveAmong = family.horizons[0].markets[0];
  for (std::size_t r = 0; r < fiveAlone.verdicts.size(); ++r) {
    const VerdictRow &a = fiveAlone.verdicts[r], &b = fiveAmong.verdicts[r];
    EXPECT_EQ(a.days, b.days) << a.Name();
    EXPECT_TRUE(Same(a.difference.value, b.difference.value)) << a.Name();
    EXPECT_TRUE(Same(a.pValue, b.pValue)) << a.Name();
    if (a.finding == Finding::Skilful || a.finding == Finding::Borderline || a.finding == Finding::NotShown) {
      // Judging more claims together can only raise an adjusted p value or leave it, as long as
      // the resamples are the same; the unadjusted values above must not move at all.
      EXPECT_GE(b.adjustedP, a.adjustedP) << a.Name();
    }
  }
  EXPECT_NE(FamilyLines(family).front().find("at the horizons of 5 and 20 days"), std::string::npos);
}
