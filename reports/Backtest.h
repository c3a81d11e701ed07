#pragma once
// The walk-forward test of the basic report. For every day of a market file that has 60
// accepted lines up to it, the analysis matrix, the neural columns and the basic report are
// those that the analysis computes on the file cut right after that day's line: the file is
// read once and the loader's window slid over it, one day at a time. Each day keeps what the
// file shows next: the close a horizon of days later, the lowest low on the way, the next close.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/DayRule.h"
#include "reports/BasicReport.h"

struct NetworkStore;

// The most horizons one run tests.
inline constexpr std::size_t kMostHorizons = 8;

// The longest of `horizons`; 0 for none.
int LongestHorizon(const std::vector<int>& horizons);

struct BacktestOptions {
  // The days ahead (accepted lines) that a verdict is judged on: each of them, in this order,
  // the first being the one the days' own rows show. Every day's window is computed once for all.
  std::vector<int> horizons{5};
  int LongestHorizon() const { return ::LongestHorizon(horizons); }
  // Only days whose date, as the file holds it, lies from `from` to `to`.
  double from = 0;
  double to = std::numeric_limits<double>::infinity();
  // Only the days after the last day whose price the network's training used, as the network's
  // training-range record NAME.NET.range tells it; a network without a record is refused.
  bool heldOut = false;
  ReportLimits limits;
  // Instead of the market's network file, networks retrained on an expanding window: a new one
  // every `retrainEvery` days, each trained on the samples whose target lies at least the longest
  // horizon of accepted days before the first day it judges, so that every neural price is out of
  // sample.
  // Days before the first network (a year of samples) are not tested.
  bool walkForward = false;
  int retrainEvery = 250;
  int trainingEpochs = 1000;  // at most, as training's default
  // Keep each day's full row (its basic report and prices) in BacktestMarket::days. The statistics
  // need only the condensed days (`verdicts`); a run over many markets leaves this off, or takes
  // each market's rows away as its walk ends (WalkMarkets' `walked`).
  bool keepDays = true;
};

// One network of a walk-forward: the window ends it judges and what it was trained on.
struct WalkForwardNetwork {
  std::size_t firstEnd = 0, endEnd = 0;   // the places among the window ends it judges, [first, end)
  std::size_t samples = 0;                // trained on the first so many samples
  float trainedFrom = 0, lastTarget = 0;  // the first sample's date; the last target's day
  float firstJudged = 0, lastJudged = 0;  // the dates of the first and last day it judges
};

// The networks of a walk-forward over window ends at accepted places `endPlaces`, whose samples'
// targets (the accepted day after each sample's) lie at `targetPlaces`, in order: the first judges
// the first end that has `fewest` samples whose target lies `gap` places or more before it; each
// later one starts `every` ends after the one before, with every sample that then qualifies.
std::vector<WalkForwardNetwork> PlanWalkForward(const std::vector<std::size_t>& endPlaces,
                                                const std::vector<std::size_t>& targetPlaces, int every, int gap,
                                                std::size_t fewest);

// The trailing volatility of a day: the daily log moves of its window, up to the day.
inline constexpr int kVolatilityMoves = 59;

// What the file shows over one horizon after a day.
struct HorizonOutcome {
  bool whole = false;    // the file holds the horizon's accepted days
  float closeAfter = 0;  // the close `horizon` accepted days later
  float lowAfter = 0;    // the lowest low of those days
};

struct BacktestDay {
  float date = 0;
  BasicReport report;       // as the Basic Report shows it for the cut file (no record)
  float close = 0;          // in thirty-seconds, as the matrix holds prices
  float neuralPrice = 0;    // the neural price of the day, thirty-seconds
  float previousClose = 0;  // the close of the accepted day before
  bool hasNext = false;     // a later accepted day exists
  float nextClose = 0;
  std::vector<HorizonOutcome> ahead;  // one per horizon of BacktestOptions::horizons, in order
  // The volatility of the daily log moves of the close over the window up to the day (their root
  // mean square over its last 59 moves, none after the day).
  double trailingVolatility = 0;
};

// What the statistics keep of a day with a whole horizon and a whole basic report: 28 bytes.
struct VerdictDay {
  float date = 0;
  float move = 0;        // the close `horizon` days later against the close, percent
  float size = 0;        // the absolute log move in units of trailing volatility over the horizon
  float nextMove = 0;    // the next close minus the close, thirty-seconds
  float neuralMove = 0;  // the neural price minus the close
  float lastMove = 0;    // the close minus the one before
  // The rows of the verdict table (BacktestStatistics) of the day's General Trend, Market State
  // or Overall Strength, and Short-term Outlook.
  std::uint8_t trend = 0, third = 0, outlook = 0;
  std::uint8_t flags = 0;  // kRose | kStopHit | ...
  static constexpr std::uint8_t kRose = 1, kStopHit = 2, kMoved = 4, kNetworkRight = 8, kRepeatRight = 16,
                                kUpRight = 32;
  bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
};

// The condensed day of `day` over its horizon `ahead` of `horizon` days; false for a day without a
// whole horizon or whose report refused or holds a value outside the verdict table.
bool CondenseDay(const BacktestDay& day, const HorizonOutcome& ahead, int horizon, VerdictDay& verdict);

struct BacktestMarket {
  std::string file;               // the market file name as given
  std::string name;               // the file name up to its first "."
  std::string refusal;            // why the market was not tested (the analysis's own message), or empty
  std::vector<BacktestDay> days;  // the days tested, oldest first, with BacktestOptions::keepDays
  // Per horizon of BacktestOptions::horizons, in order: the tested days that the statistics count,
  // oldest first.
  std::vector<std::vector<VerdictDay>> verdicts;
  std::size_t walkedDays = 0;                // the days tested
  float firstDate = 0, lastDate = 0;         // the first and the last of them
  bool stopped = false;                      // the walk was stopped before its end
  DaysLeftOut leftOut;                       // the days the analysis refuses (analysis/DayRule.h), not tested
  std::vector<WalkForwardNetwork> networks;  // with the walk-forward
  double retrainSeconds = 0;                 // the time its retraining took
};

// The counted days of `market` at the horizon in place `horizon` of its run; none for a market
// that was not tested.
const std::vector<VerdictDay>& VerdictsAt(const BacktestMarket& market, std::size_t horizon);

// The neural index and the neural price of a window's last day.
struct NeuralDay {
  float index = 0;
  float price = 0;  // thirty-seconds
};

// The neural values of the last day of `window` (a whole window, as LoadWindow leaves it), as
// the analysis evaluates them on the file cut after that day; `scratch` and `state` are the
// evaluation's own.
NeuralDay LastNeuralDay(NetworkStore& store, const AnalData& window, AnalData& scratch, ProgramState& state);

// Told the share of a market's walk done (0 to 1); returns false to stop the walk.
using BacktestProgress = std::function<bool(double done)>;

// Fills market.verdicts (and walkedDays, firstDate, lastDate) from market.days, whose `ahead`
// follow `horizons`, as the walk does: for markets whose days were made by hand.
void CondenseDays(BacktestMarket& market, const std::vector<int>& horizons);

// Walks the market file `file` of `dataDir` with its network NAME.NET of `netsDir` (or, with the
// walk-forward, networks retrained as it goes). A file that
// cannot be opened, one of fewer than 49 reads and a missing or unreadable network file are
// refused with the messages the analysis shows for them; a file without any day of 60 accepted
// lines up to it is refused too. Reads files by their paths and leaves the current directory
// alone, so that it may run on a thread of its own.
BacktestMarket WalkMarket(const std::string& dataDir, const std::string& netsDir, const std::string& file,
                          const BacktestOptions& options, const BacktestProgress& progress = {});

// The refusal of a market without a day of 60 accepted lines up to it.
inline constexpr const char* kNoWholeWindow = "No day has 60 accepted lines up to it.";

// Walks the markets `files` as WalkMarket does, several at a time on threads of their own
// (`threads` 0: one per core, at most 8), and returns them in the order given. `progress`, when
// given, is told the share of all the walks done, from one thread at a time; false stops them.
// `walked`, when given, is told each market as its walk ends (from one thread at a time), with
// its place among `files`; it may take the market's full rows away.
using BacktestWalked = std::function<void(std::size_t place, BacktestMarket& market)>;
std::vector<BacktestMarket> WalkMarkets(const std::string& dataDir, const std::string& netsDir,
                                        const std::vector<std::string>& files, const BacktestOptions& options,
                                        const BacktestProgress& progress = {}, unsigned threads = 0,
                                        const BacktestWalked& walked = {});
