#pragma once
// What the walk-forward test makes of its days: for each value of each verdict of the basic
// report, what the close did over the horizon on the days of that value, beside the same for
// all days, with 95% intervals; whether the verdict's claim holds beyond chance; how often the
// trailing stop was hit; and how often the neural price had the sign of the next day's move,
// against two plain rules.
//
// Only days with a whole horizon ahead count. The move of a day is the close `horizon` days
// later against the day's close, in percent. Moves over overlapping horizons are not
// independent, so every interval comes from a circular block bootstrap: each market's days are
// resampled in stretches of BlockLength(horizon) days, the markets of a summary independently,
// kBootstrapResamples times from a fixed seed, and the interval is the middle 95% of the
// resampled figures. A verdict is tested on the difference between its figure and that of all
// days in the same resample; the one-sided p value of its claim is the share of resamples that
// go against it, and the Holm correction over all the verdicts tested decides which are
// skilful (family-wise level 5%).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/Backtest.h"

inline constexpr int kBootstrapResamples = 2000;
inline constexpr std::uint64_t kBootstrapSeed = 1;
inline constexpr double kFamilyLevel = 0.05;
// A verdict is tested only when it came on this many days, in this many different stretches.
inline constexpr std::size_t kFewestTestDays = 30;
inline constexpr std::size_t kFewestTestStretches = 10;

// The length of the bootstrap's stretches: four horizons, at least 20 days.
int BlockLength(int horizon);

// What a verdict value says about the horizon ahead.
enum class Claim {
  None,         // all days: the base the verdicts are judged against
  Rise,         // the close rises more often than on all days
  Fall,         // the close rises less often than on all days
  SmallerMove,  // the absolute move is smaller than on all days
  MiddleMove,   // between the larger and the smaller: nothing to test against all days
  LargerMove,   // the absolute move is larger than on all days
};

// A figure and its 95% interval; not a number when no day counts.
struct Interval {
  double value, low, high;
};

enum class Finding { Base, Skilful, NotShown, TooFewDays, NoDirection };

struct VerdictRow {
  std::string label;  // "General Trend:", ... ; "All days" for the base
  std::string value;  // "Up", ...; empty for the base
  Claim claim = Claim::None;
  std::size_t days = 0;
  Interval meanMove{}, medianMove{}, shareRising{}, meanAbsMove{};  // percent; share from 0 to 1
  Finding finding = Finding::Base;
  double pValue = 0;     // of the claim, one-sided, before the correction; for tested rows
  double holmLevel = 0;  // the level the correction gave this row; for tested rows
  std::string Name() const { return value.empty() ? label : label + " " + value; }
};

struct StopRow {
  std::size_t days = 0, hits = 0;  // days whose next horizon's low fell below close minus stop
  Interval share{};
};

struct NeuralRow {
  std::size_t days = 0;   // days whose next close differs from the close
  Interval network{};     // the sign of neural price minus close was the next move's
  Interval repeat{};      // "the close repeats its last move"
  Interval upEveryDay{};  // "up every day"
};

struct BacktestSummary {
  int horizon = 0;
  std::size_t days = 0;              // days with a whole horizon
  std::vector<VerdictRow> verdicts;  // all days first, then the twelve verdict values
  std::size_t tested = 0;            // verdicts tested, the Holm family
  StopRow stop;
  NeuralRow neural;
};

// The summary over the tested days of `markets` (each resampled on its own).
BacktestSummary Summarize(const std::vector<const BacktestMarket*>& markets, int horizon);

// The moves, in percent, of the days of verdict row `row` of a summary (0: all days) over the
// tested days of `markets`, in day order.
std::vector<double> VerdictMoves(const std::vector<const BacktestMarket*>& markets, int row);
