#pragma once
// What the walk-forward test makes of its days. For each value of each verdict of the basic
// report: what the close did over the horizon on that value's days beside all days, with 95%
// intervals, and whether the verdict's claim holds beyond chance; how often the trailing stop
// was hit; how the neural price forecast the next day's move against plain rules.
//
// Only days with a whole horizon ahead count. The move of a day is the close `horizon` days
// later against the day's close, in percent. Its size is measured in units of the market's
// trailing volatility: the absolute log move over the root mean square of the daily log moves
// of the window up to the day (no later day), times the square root of the horizon.
//
// One family for the whole run. Every claim tested in one run, for each market and over all of
// them, is a hypothesis of one family. The claim of a direction (a rise, a fall) is tested on
// the difference between the share of the verdict's days on which the close rose and that of
// all the market's days; the claim of a size (a smaller, a larger move) on the difference of the
// mean size. Over all markets the differences are taken within each market and averaged with
// the weights of the verdict's days, so that a pooled finding cannot come from one market's
// volatility or base rate. The family is controlled at 5% by Romano and Wolf's stepdown test on
// studentized differences, from one circular block bootstrap of the run's calendar: every
// market is resampled on the same blocks of dates, and each resample's differences are
// studentized by the standard errors of its own blocks. The figures' intervals come from the
// first kIntervalResamples resamples. Each hypothesis gets its stepdown adjusted p
// value and the 95% interval of that p value's Monte-Carlo error; a claim is skilful when the
// whole interval lies below 5%, borderline when the interval holds 5%.
//
// The block length is chosen from the data: Politis and White's rule with the correction of
// Patton, Politis and White, for each hypothesis on the series of its influence on the
// difference, and the largest of these over the family is the run's, unless given. The run is
// judged again at twice and four times that length, and the findings that change are told.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/Backtest.h"
#include "reports/ForecastTests.h"

inline constexpr int kDefaultResamples = 10000;
inline constexpr int kIntervalResamples = 2000;
inline constexpr std::uint64_t kDefaultBootstrapSeed = 1;
inline constexpr double kFamilyLevel = 0.05;
// A verdict is tested only when it came on this many days, in this many different stretches of
// its statistic's own block length, and so did the days without it.
inline constexpr std::size_t kFewestTestDays = 30;
inline constexpr std::size_t kFewestTestStretches = 10;

// What a verdict value says about the horizon ahead.
enum class Claim {
  None,         // all days: the base the verdicts are judged against
  Rise,         // the close rises more often than on all days
  Fall,         // the close rises less often than on all days
  SmallerMove,  // the move is smaller, in units of volatility, than on all days
  MiddleMove,   // between the larger and the smaller: nothing to test against all days
  LargerMove,   // the move is larger than on all days
};
bool ClaimsDirection(Claim claim);

// A figure and its 95% interval; not a number when no day counts (the bounds alone when the
// figure has no interval).
struct Interval {
  double value, low, high;
};

enum class Finding { Base, Skilful, Borderline, NotShown, TooFewDays, NoDirection };

struct VerdictRow {
  std::string label;  // "General Trend:", ... ; "All days" for the base
  std::string value;  // "Up", ...; empty for the base
  Claim claim = Claim::None;
  std::size_t days = 0;
  Interval meanMove{}, medianMove{}, shareRising{}, meanAbsMove{};  // percent; share from 0 to 1
  Interval meanSize{};  // the mean size of the move in units of trailing volatility
  // The verdict's figure minus that of all days (within markets over several): the share rising
  // for a direction claim, the mean size for a size claim; with its interval.
  Interval difference{};
  Finding finding = Finding::Base;
  // For tested rows: the one-sided bootstrap p value of the claim alone, the family's adjusted p
  // value with its Monte-Carlo interval, and the block length of the statistic's own series.
  double pValue = 0;
  double adjustedP = 0, adjustedLow = 0, adjustedHigh = 0;
  int blockLength = 0;
  std::string Name() const { return value.empty() ? label : label + " " + value; }
};

struct StopRow {
  std::size_t days = 0, hits = 0;  // days whose next horizon's low fell below close minus stop
  Interval share{};
};

// The neural price's forecast of the next day's move (neural price minus close) against "no
// change" and "the close repeats its last move", and its sign against chance and "up every day".
struct NeuralRow {
  std::size_t days = 0;               // days whose next close differs from the close
  Interval network{};                 // the sign of neural price minus close was the next move's
  Interval repeat{};                  // "the close repeats its last move"
  Interval upEveryDay{};              // "up every day"
  ForecastTest errorAgainstNoChange;  // Diebold-Mariano on the squared error of the move
  ForecastTest errorAgainstRepeat;
  ForecastTest signAgainstChance;  // Pesaran-Timmermann
  ForecastTest signAgainstUp;      // Diebold-Mariano on the misses of the sign
};

struct BacktestSummary {
  int horizon = 0;
  std::size_t days = 0;              // days with a whole horizon
  std::vector<VerdictRow> verdicts;  // all days first, then the twelve verdict values
  std::size_t tested = 0;            // the rows of this summary in the family
  StopRow stop;
  NeuralRow neural;
};

struct FamilyOptions {
  // The horizons of the markets' verdicts (BacktestMarket::verdicts), in order: every claim of
  // each is in the one family.
  std::vector<int> horizons{5};
  int resamples = kDefaultResamples;
  std::uint64_t seed = kDefaultBootstrapSeed;
  int block = 0;            // calendar days; 0: chosen from the data
  bool sensitivity = true;  // judge again at twice and four times the block length
  unsigned threads = 0;     // 0: one per core, at most 8
};

// The findings that change when the run is judged at another block length.
struct Sensitivity {
  int block = 0;
  std::vector<std::string> changes;  // "USDJPY General Trend: Sideways: skilful -> borderline"
};

// The summaries of one horizon.
struct HorizonSummaries {
  int horizon = 0;
  std::vector<BacktestSummary> markets;  // one per market given, in order
  BacktestSummary overall;               // over all markets (the market itself when one)
};

struct BacktestFamily {
  FamilyOptions options;
  int block = 0;           // the length used
  int automaticBlock = 0;  // the largest of the statistics' own lengths
  std::size_t size = 0;    // hypotheses in the family
  std::size_t calendarDays = 0;
  std::vector<HorizonSummaries> horizons;  // one per horizon of the options, in order
  std::vector<Sensitivity> sensitivity;
};

// Judges the tested days of `markets`, over every horizon of the options, as one family.
BacktestFamily JudgeRun(const std::vector<const BacktestMarket*>& markets, const FamilyOptions& options);

// The summary over all of `markets`, whose verdicts are of the one horizon `horizon`, judged as a
// family of their own with the default options.
BacktestSummary Summarize(const std::vector<const BacktestMarket*>& markets, int horizon);

// The moves, in percent, of the days of verdict row `row` of a summary (0: all days) over the
// tested days of `markets` at the horizon in place `horizon` of their verdicts, in day order.
std::vector<double> VerdictMoves(const std::vector<const BacktestMarket*>& markets, int row, std::size_t horizon = 0);
