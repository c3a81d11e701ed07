#include "reports/BacktestStatistics.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <thread>

#include "analysis/TrainingRange.h"
#include "base/UsableCores.h"
#include "reports/BacktestBootstrap.h"
#include "reports/BacktestText.h"

namespace {

// Marks a figure that has no days behind it. Quantile drops such values, IntervalOf passes them
// on, and ClaimP counts them against the claim.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The verdict values, one row each after the row of all days: the report's labels and texts,
// and what each value claims of the horizon ahead.
struct VerdictKind {
  const char* label;
  const char* value;
  Claim claim;
};
// The order fixes the row numbers: entry k is row k + 1 in the figures, in the summary's verdicts
// and in the argument of VerdictMoves.
constexpr VerdictKind kKinds[] = {
    {"General Trend:", "Up", Claim::Rise},
    {"General Trend:", "Down", Claim::Fall},
    {"General Trend:", "Sideways", Claim::SmallerMove},
    {"Market State:", "Overbought", Claim::Fall},
    {"Market State:", "Oversold", Claim::Rise},
    {"Market State:", "Neutral", Claim::SmallerMove},
    {"Overall Strength:", "Strong", Claim::LargerMove},
    {"Overall Strength:", "Moderate", Claim::MiddleMove},
    {"Overall Strength:", "Weak", Claim::SmallerMove},
    {"Short-term Outlook:", "Up", Claim::Rise},
    {"Short-term Outlook:", "Down", Claim::Fall},
    {"Short-term Outlook:", "Sideways", Claim::SmallerMove},
};
constexpr int kRows = 1 + static_cast<int>(std::size(kKinds));
constexpr int kRowsPerDay = 4;  // all days, the trend, the state or strength, the outlook

Claim ClaimOfRow(int row) { return row == 0 ? Claim::None : kKinds[row - 1].claim; }

// Label and value must both match, since "Up" occurs under two labels. "Market State:" with
// "Oversold" is entry 4 and so row 5; an unknown pair gives -1.
int RowOf(const std::string& label, const std::string& value) {
  for (int k = 0; k < static_cast<int>(std::size(kKinds)); ++k)
    if (label == kKinds[k].label && value == kKinds[k].value) return 1 + k;
  return -1;
}

// ---- The days ----

using Day = VerdictDay;

int Sign(double x) { return (x > 0) - (x < 0); }

// The rows a day counts in: all days, then its three verdicts.
std::array<std::uint8_t, kRowsPerDay> RowsOf(const Day& d) { return {0, d.trend, d.third, d.outlook}; }
bool HasRow(const Day& d, int row) { return row == 0 || d.trend == row || d.third == row || d.outlook == row; }

// One market's counted days in calendar order, and the place of each in the run's calendar. The
// days are the market's own unless its file's dates were out of order.
struct MarketDays {
  const Day* first = nullptr;
  std::size_t count = 0;
  std::vector<Day> sorted;
  std::vector<std::uint32_t> calendar;
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  const Day& operator[](std::size_t i) const { return first[i]; }
  const Day* begin() const { return first; }
  const Day* end() const { return first + count; }
};

// The days of the run on one calendar: each market's at each horizon, a unit each. Unit u holds
// market u % marketCount at the horizon in place u / marketCount.
struct RunDays {
  std::size_t calendarDays = 0;
  std::size_t marketCount = 0, horizons = 1;
  std::vector<MarketDays> markets;  // the units
  std::size_t HorizonOf(std::size_t unit) const { return unit / std::max<std::size_t>(marketCount, 1); }
  std::size_t MarketOf(std::size_t unit) const { return unit % std::max<std::size_t>(marketCount, 1); }
  std::size_t Unit(std::size_t horizon, std::size_t market) const { return horizon * marketCount + market; }
};

RunDays DaysOf(const std::vector<const BacktestMarket*>& markets, std::size_t horizons) {
  RunDays run;
  run.marketCount = markets.size();
  run.horizons = horizons;
  std::vector<long> calendar;
  for (const BacktestMarket* market : markets)
    for (std::size_t h = 0; h < horizons; ++h)
      for (const Day& d : VerdictsAt(*market, h)) calendar.push_back(DateKey(d.date));
  std::sort(calendar.begin(), calendar.end());
  calendar.erase(std::unique(calendar.begin(), calendar.end()), calendar.end());
  calendar.shrink_to_fit();
  run.calendarDays = calendar.size();
  run.markets.resize(markets.size() * horizons);
  for (std::size_t u = 0; u < run.markets.size(); ++u) {
    const std::vector<Day>& days = VerdictsAt(*markets[run.MarketOf(u)], run.HorizonOf(u));
    MarketDays& mine = run.markets[u];
    mine.calendar.resize(days.size());
    for (std::size_t i = 0; i < days.size(); ++i)
      mine.calendar[i] = static_cast<std::uint32_t>(
          std::lower_bound(calendar.begin(), calendar.end(), DateKey(days[i].date)) - calendar.begin());
    mine.first = days.data();
    mine.count = days.size();
    if (std::is_sorted(mine.calendar.begin(), mine.calendar.end())) continue;
    std::vector<std::size_t> order(days.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return mine.calendar[a] < mine.calendar[b]; });
    std::vector<std::uint32_t> calendarSorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      mine.sorted.push_back(days[order[i]]);
      calendarSorted[i] = mine.calendar[order[i]];
    }
    mine.calendar = std::move(calendarSorted);
    mine.first = mine.sorted.data();
  }
  return run;
}

// ---- The sums the figures come from ----

// Fixed point: sums of whole numbers are exact in any order.
constexpr double kFixed = 65536.0;
std::int64_t Fixed(double x) { return RoundedWhole(x * kFixed); }

enum RowQuantity { qDays, qRose, qMove, qAbsolute, qSize, kRowQuantities };
constexpr int kStopQ = kRows * kRowQuantities;
constexpr int kMovedQ = kStopQ + 1, kNetworkQ = kStopQ + 2, kRepeatQ = kStopQ + 3, kUpQ = kStopQ + 4;
constexpr int kWidth = kStopQ + 5;
// Over several markets, per row, the within-market numerator of its difference (below).
constexpr int kPooledWidth = kWidth + kRows;

// The quantity a row's difference is taken on: the share rising for a direction claim, the
// mean size otherwise.
constexpr RowQuantity DifferenceQuantity(int row) {
  if (row == 0) return qSize;
  const Claim claim = kKinds[row - 1].claim;
  return claim == Claim::Rise || claim == Claim::Fall ? qRose : qSize;
}

// Where each row's quantities lie among the sums. First, for every row, its days and the
// quantity its difference is taken on, then the share rising of all days: all that the family's
// resamples read (kResampledQuantities), so that they sum only those; then the rest.
struct QuantityPlaces {
  int at[kRows][kRowQuantities];
};
constexpr QuantityPlaces PlaceQuantities() {
  QuantityPlaces places{};
  for (auto& row : places.at)
    for (int& place : row) place = -1;
  int next = 0;
  for (int r = 0; r < kRows; ++r) {
    places.at[r][qDays] = next++;
    places.at[r][DifferenceQuantity(r)] = next++;
  }
  places.at[0][qRose] = next++;
  for (auto& row : places.at)
    for (int& place : row)
      if (place < 0) place = next++;
  return places;
}
constexpr QuantityPlaces kPlaces = PlaceQuantities();
constexpr int kResampledQuantities = 2 * kRows + 1;
constexpr bool ResampledComeFirst() {
  for (int r = 0; r < kRows; ++r)
    if (kPlaces.at[r][qDays] >= kResampledQuantities || kPlaces.at[r][DifferenceQuantity(r)] >= kResampledQuantities)
      return false;
  return kPlaces.at[0][qRose] < kResampledQuantities;
}
static_assert(ResampledComeFirst(), "the quantities the resamples read lie first");

int Q(int row, RowQuantity q) { return kPlaces.at[row][q]; }

void AddDay(const Day& day, std::int64_t* v) {
  for (const std::uint8_t row : RowsOf(day)) {
    v[Q(row, qDays)] += 1;
    v[Q(row, qRose)] += day.Has(Day::kRose) ? 1 : 0;
    v[Q(row, qMove)] += Fixed(day.move);
    v[Q(row, qAbsolute)] += Fixed(std::fabs(day.move));
    v[Q(row, qSize)] += Fixed(day.size);
  }
  v[kStopQ] += day.Has(Day::kStopHit) ? 1 : 0;
  if (!day.Has(Day::kMoved)) return;
  v[kMovedQ] += 1;
  v[kNetworkQ] += day.Has(Day::kNetworkRight) ? 1 : 0;
  v[kRepeatQ] += day.Has(Day::kRepeatRight) ? 1 : 0;
  v[kUpQ] += day.Has(Day::kUpRight) ? 1 : 0;
}

double Ratio(double part, double whole) { return whole > 0 ? part / whole : kNaN; }
double Count(const std::int64_t* s, int q) { return static_cast<double>(s[q]); }
double FixedSum(const std::int64_t* s, int q) { return static_cast<double>(s[q]) / kFixed; }

double QuantitySum(const std::int64_t* s, int row, RowQuantity q) {
  return q == qRose ? Count(s, Q(row, q)) : FixedSum(s, Q(row, q));
}

// A market's verdict figure minus that of all its days.
double MarketDifference(const std::int64_t* s, int row) {
  const RowQuantity q = DifferenceQuantity(row);
  return Ratio(QuantitySum(s, row, q), Count(s, Q(row, qDays))) - Ratio(QuantitySum(s, 0, q), Count(s, Q(0, qDays)));
}

// The numerator of a market's share in the pooled difference: the verdict days' sum minus what
// they would sum at the market's own rate of all days.
std::int64_t PooledNumerator(const std::int64_t* s, int row) {
  const RowQuantity q = DifferenceQuantity(row);
  const double all = Count(s, Q(0, qDays));
  if (!(all > 0)) return 0;
  const double expected = Count(s, Q(row, qDays)) * QuantitySum(s, 0, q) / all;
  return Fixed(QuantitySum(s, row, q) - expected);
}

double PooledDifference(const std::int64_t* s, int row) {
  return Ratio(static_cast<double>(s[kWidth + row]) / kFixed, Count(s, Q(row, qDays)));
}

// The figures shown with intervals: per row its mean move, share rising, mean absolute move,
// mean size and difference; then the stop and the three direction shares.
enum RowFigure { fMean, fRising, fAbsolute, fSize, fDifference, kRowFigures };
constexpr int kStopFigure = kRows * kRowFigures;
constexpr int kNetworkFigure = kStopFigure + 1, kRepeatFigure = kStopFigure + 2, kUpFigure = kStopFigure + 3;
constexpr int kFigures = kStopFigure + 4;

void FiguresOf(const std::int64_t* s, bool pooled, float* f) {
  for (int r = 0; r < kRows; ++r) {
    const double days = Count(s, Q(r, qDays));
    float* row = f + r * kRowFigures;
    row[fMean] = static_cast<float>(Ratio(FixedSum(s, Q(r, qMove)), days));
    row[fRising] = static_cast<float>(Ratio(Count(s, Q(r, qRose)), days));
    row[fAbsolute] = static_cast<float>(Ratio(FixedSum(s, Q(r, qAbsolute)), days));
    row[fSize] = static_cast<float>(Ratio(FixedSum(s, Q(r, qSize)), days));
    row[fDifference] = r == 0 ? NAN : static_cast<float>(pooled ? PooledDifference(s, r) : MarketDifference(s, r));
  }
  const double moved = Count(s, kMovedQ);
  f[kStopFigure] = static_cast<float>(Ratio(Count(s, kStopQ), Count(s, Q(0, qDays))));
  f[kNetworkFigure] = static_cast<float>(Ratio(Count(s, kNetworkQ), moved));
  f[kRepeatFigure] = static_cast<float>(Ratio(Count(s, kRepeatQ), moved));
  f[kUpFigure] = static_cast<float>(Ratio(Count(s, kUpQ), moved));
}

// ---- The family ----

struct Hypothesis {
  int market = -1;          // the unit of a market's claim; -1: over all markets
  std::size_t horizon = 0;  // the place of its horizon
  int row = 0;
  double estimate = 0;  // the difference, signed so that the claim is positive
  int ownBlock = 1;
  double z = 0;  // studentized
  double p = 1, adjusted = 1, low = 1, high = 1;
  Finding finding = Finding::NotShown;
};

double Oriented(double difference, Claim claim) {
  return claim == Claim::Fall || claim == Claim::SmallerMove ? -difference : difference;
}

// The influence of each day on a market's difference for `row`, in its days' order.
std::vector<double> Influence(const MarketDays& days, int row) {
  const RowQuantity q = DifferenceQuantity(row);
  const auto y = [&](const Day& d) { return q == qRose ? (d.Has(Day::kRose) ? 1.0 : 0.0) : double(d.size); };
  double all = 0, mine = 0, count = 0;
  for (const Day& d : days) {
    all += y(d);
    if (HasRow(d, row)) mine += y(d), ++count;
  }
  const double n = static_cast<double>(days.size());
  std::vector<double> influence(days.size(), 0.0);
  if (count == 0) return influence;
  const double meanAll = all / n, meanMine = mine / count, share = count / n;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const bool in = HasRow(days[i], row);
    influence[i] = (in ? (y(days[i]) - meanMine) / share : 0.0) - (y(days[i]) - meanAll);
  }
  return influence;
}

// Whether the days of `row` of hypothesis `h` (a unit, or all markets at its horizon) are enough
// to compare: kFewestTestDays of them, in kFewestTestStretches different stretches of `length`
// calendar days. Both the verdict's days and the others must be: a verdict of nearly every day
// differs from all days only through the few it leaves out.
bool Spread(const RunDays& run, const Hypothesis& h, int length) {
  const int row = h.row;
  const std::size_t stride = static_cast<std::size_t>(std::max(length, 1));
  std::vector<bool> with(run.calendarDays / stride + 1), without(with.size());
  std::size_t days[2] = {0, 0}, stretches[2] = {0, 0};
  const auto count = [&](const MarketDays& marketDays) {
    for (std::size_t i = 0; i < marketDays.size(); ++i) {
      const bool in = HasRow(marketDays[i], row);
      std::vector<bool>& seen = in ? with : without;
      const std::size_t stretch = marketDays.calendar[i] / stride;
      ++days[in];
      if (!seen[stretch]) seen[stretch] = true, ++stretches[in];
    }
  };
  if (h.market >= 0) {
    count(run.markets[static_cast<std::size_t>(h.market)]);
  } else {
    for (std::size_t m = 0; m < run.marketCount; ++m) count(run.markets[run.Unit(h.horizon, m)]);
  }
  for (int in = 0; in < 2; ++in)
    if (days[in] < kFewestTestDays || stretches[in] < kFewestTestStretches) return false;
  return true;
}

// The hypotheses of the run: each unit's claims with enough days, then those over all markets at
// each horizon. `marketSums` per unit, `pooledSums` per horizon.
std::vector<Hypothesis> Hypotheses(const RunDays& run, const std::vector<std::vector<std::int64_t>>& marketSums,
                                   const std::vector<std::vector<std::int64_t>>& pooledSums, bool pooled) {
  std::vector<Hypothesis> family;
  const auto testable = [](int row) {
    const Claim c = ClaimOfRow(row);
    return c != Claim::None && c != Claim::MiddleMove;
  };
  for (std::size_t m = 0; m < run.markets.size(); ++m) {
    const MarketDays& days = run.markets[m];
    for (int r = 1; r < kRows; ++r) {
      if (!testable(r) || marketSums[m][Q(r, qDays)] < static_cast<std::int64_t>(kFewestTestDays)) continue;
      Hypothesis h;
      h.market = static_cast<int>(m);
      h.horizon = run.HorizonOf(m);
      h.row = r;
      h.estimate = Oriented(MarketDifference(marketSums[m].data(), r), ClaimOfRow(r));
      h.ownBlock = AutomaticBlockLength(Influence(days, r));
      if (!Spread(run, h, h.ownBlock)) continue;
      family.push_back(std::move(h));
    }
  }
  if (!pooled) return family;
  for (std::size_t g = 0; g < run.horizons; ++g) {
    const std::vector<std::int64_t>& sums = pooledSums[g];
    for (int r = 1; r < kRows; ++r) {
      if (!testable(r) || sums[Q(r, qDays)] < static_cast<std::int64_t>(kFewestTestDays)) continue;
      // The influence on the weighted mean of the markets' differences, summed per calendar day.
      std::vector<double> series(run.calendarDays, 0.0);
      const double total = Count(sums.data(), Q(r, qDays));
      for (std::size_t market = 0; market < run.marketCount; ++market) {
        const std::size_t m = run.Unit(g, market);
        const double weight = Count(marketSums[m].data(), Q(r, qDays)) / total;
        if (weight == 0) continue;
        const std::vector<double> influence = Influence(run.markets[m], r);
        for (std::size_t i = 0; i < influence.size(); ++i) {
          series[run.markets[m].calendar[i]] += weight * influence[i];
        }
      }
      Hypothesis h;
      h.horizon = g;
      h.row = r;
      h.estimate = Oriented(PooledDifference(sums.data(), r), ClaimOfRow(r));
      h.ownBlock = AutomaticBlockLength(series);
      if (!Spread(run, h, h.ownBlock)) continue;
      family.push_back(std::move(h));
    }
  }
  return family;
}

// The q quantile of `values` (none of them NaN), interpolated between the two values about it
// as in the sorted values; `values` is reordered, not sorted.
double Quantile(std::vector<float>& values, double q) {
  const double at = q * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
  const float low = values[below];
  const float high = below + 1 < values.size()
                         ? *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end())
                         : low;
  return low + (high - low) * (at - static_cast<double>(below));
}

// The 95% intervals of the figures, from their resampled values figure by figure.
using FigureIntervals = std::vector<std::pair<double, double>>;
FigureIntervals IntervalsOf(const std::vector<float>& resampled, int resamples) {
  FigureIntervals intervals(kFigures);
  std::vector<float> column;
  for (int f = 0; f < kFigures; ++f) {
    column.assign(resampled.begin() + static_cast<std::ptrdiff_t>(f) * resamples,
                  resampled.begin() + static_cast<std::ptrdiff_t>(f + 1) * resamples);
    column.erase(std::remove_if(column.begin(), column.end(), [](float v) { return std::isnan(v); }), column.end());
    intervals[f] = column.empty() ? std::pair{kNaN, kNaN} : std::pair{Quantile(column, 0.025), Quantile(column, 0.975)};
  }
  return intervals;
}

// What the influences of stretches on a row's difference take from the days summed in `total`:
// taken once for all the stretches of a resample.
struct RowMeans {
  int row = 0;
  RowQuantity q = qDays;
  double mine = 0, all = 0;  // the days of the row and all days
  double mineMean = 0, allMean = 0;
  RowMeans(const std::int64_t* total, int row) : row(row), q(DifferenceQuantity(row)) {
    mine = Count(total, Q(row, qDays)), all = Count(total, Q(0, qDays));
    if (mine > 0) mineMean = QuantitySum(total, row, q) / mine;
    if (all > 0) allMean = QuantitySum(total, 0, q) / all;
  }
};

// The linearized influence of a stretch of days, whose sums are `s`, on a market's difference for
// the row of `at`, at the means of the days it was taken from.
double MarketInfluence(const std::int64_t* s, const RowMeans& at) {
  if (!(at.mine > 0) || !(at.all > 0)) return 0;
  return (QuantitySum(s, at.row, at.q) - Count(s, Q(at.row, qDays)) * at.mineMean) / at.mine -
         (QuantitySum(s, 0, at.q) - Count(s, Q(0, qDays)) * at.allMean) / at.all;
}

// A market's part of the linearized influence of a stretch on the pooled difference for the row
// of `at`, before the pooled difference times the stretch's verdict days is taken away and the
// whole is divided by all the verdict's days.
double PooledPart(const std::int64_t* s, const RowMeans& at) {
  if (!(at.all > 0)) return 0;
  const double rate = at.allMean;
  return QuantitySum(s, at.row, at.q) - rate * Count(s, Q(at.row, qDays)) -
         at.mine / at.all * (QuantitySum(s, 0, at.q) - rate * Count(s, Q(0, qDays)));
}

// The centred, studentized statistic of a resample: its difference from the run's over its own
// standard error; 0 where either is not a number.
float Studentized(double resampled, double estimate, double variance) {
  if (std::isnan(resampled) || std::isnan(estimate) || !(variance > 0)) return 0.0f;
  return static_cast<float>((resampled - estimate) / std::sqrt(variance));
}

unsigned ThreadsFor(const FamilyOptions& options, std::size_t markets) {
  const unsigned threads = options.threads ? options.threads : std::min(UsableCores(), 8u);
  return std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(markets, 1))));
}

// Runs `work(thread)` on `threads` threads.
template <class Work>
void OnThreads(unsigned threads, const Work& work) {
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
  work(0u);
  for (std::thread& thread : pool) thread.join();
}

// A market's days as the rows of quantities that the block sums add up.
BlockSums MarketSums(const RunDays& run, std::size_t m) {
  const MarketDays& days = run.markets[m];
  return BlockSums(run.calendarDays, days.calendar, kWidth,
                   [&](std::size_t i, std::int64_t* row) { AddDay(days[i], row); });
}

// A day's part of the first kResampledQuantities sums, the same as AddDay's: each of its rows'
// days and the quantity its difference is taken on, and the share rising of all days.
void AddResampledDay(const Day& day, std::int64_t* v) {
  const std::int64_t rose = day.Has(Day::kRose) ? 1 : 0, size = Fixed(day.size);
  for (const std::uint8_t row : RowsOf(day)) {
    v[Q(row, qDays)] += 1;
    v[Q(row, DifferenceQuantity(row))] += DifferenceQuantity(row) == qRose ? rose : size;
  }
  v[Q(0, qRose)] += rose;
}

// A market's block sums of only what the family's resamples read: made again for every chunk of
// resamples, so made from those quantities alone.
BlockSums ResampledSums(const RunDays& run, std::size_t m) {
  const MarketDays& days = run.markets[m];
  return BlockSums(run.calendarDays, days.calendar, kWidth, kResampledQuantities,
                   [&](std::size_t i, std::int64_t* row) { AddResampledDay(days[i], row); });
}

struct Intervals {
  std::vector<FigureIntervals> markets;  // per unit
  std::vector<FigureIntervals> pooled;   // per horizon
};

// The 95% intervals of the figures of every market and over all of them.
Intervals IntervalsOfRun(const RunDays& run, const CalendarBlocks& blocks, bool pooled, const FamilyOptions& options) {
  const int B = std::min(blocks.Resamples(), kIntervalResamples);
  const std::size_t G = run.horizons;
  Intervals result;
  result.markets.resize(run.markets.size());
  const unsigned threads = ThreadsFor(options, run.markets.size());
  // Per thread, per resample and horizon: the pooled sums.
  std::vector<std::vector<std::int64_t>> pooledSums(
      pooled ? threads : 0, std::vector<std::int64_t>(static_cast<std::size_t>(B) * G * kPooledWidth, 0));
  std::atomic<std::size_t> next = 0;
  OnThreads(threads, [&](unsigned t) {
    std::vector<std::int64_t> sums(kWidth);
    std::vector<float> resampled, figures(kFigures);
    for (std::size_t m; (m = next++) < run.markets.size();) {
      if (run.markets[m].empty()) continue;
      const BlockSums blockSums = MarketSums(run, m);
      resampled.assign(static_cast<std::size_t>(kFigures) * B, NAN);
      for (int b = 0; b < B; ++b) {
        blockSums.Sum(blocks, b, sums.data());
        FiguresOf(sums.data(), false, figures.data());
        for (int f = 0; f < kFigures; ++f) resampled[static_cast<std::size_t>(f) * B + b] = figures[f];
        if (!pooled) continue;
        std::int64_t* p = &pooledSums[t][(static_cast<std::size_t>(b) * G + run.HorizonOf(m)) * kPooledWidth];
        for (int q = 0; q < kWidth; ++q) p[q] += sums[q];
        for (int r = 1; r < kRows; ++r) p[kWidth + r] += PooledNumerator(sums.data(), r);
      }
      result.markets[m] = IntervalsOf(resampled, B);
    }
  });
  if (!pooled) return result;
  for (unsigned t = 1; t < threads; ++t)
    for (std::size_t i = 0; i < pooledSums[0].size(); ++i) pooledSums[0][i] += pooledSums[t][i];
  std::vector<float> resampled(static_cast<std::size_t>(kFigures) * B), figures(kFigures);
  for (std::size_t g = 0; g < G; ++g) {
    for (int b = 0; b < B; ++b) {
      FiguresOf(&pooledSums[0][(static_cast<std::size_t>(b) * G + g) * kPooledWidth], true, figures.data());
      for (int f = 0; f < kFigures; ++f) resampled[static_cast<std::size_t>(f) * B + b] = figures[f];
    }
    result.pooled.push_back(IntervalsOf(resampled, B));
  }
  return result;
}

// One bootstrap of the run's hypotheses at one block length: each hypothesis's studentized
// statistic, from the data (its standard error from every circular stretch of the block length)
// and from each resample (its standard error from the resample's own blocks), so that the
// uncertainty of the standard error itself is resampled too. The resampled statistics are
// counted as each chunk of resamples is made, and not kept: what the stepdown needs of them is,
// per step, how many resamples reached the step's statistic with their largest among the
// hypotheses not yet rejected, and per hypothesis how many reached its own.
struct Bootstrap {
  int resamples = 0;
  std::vector<double> z;           // per hypothesis
  std::vector<std::size_t> order;  // the hypotheses from the largest z down
  std::vector<long> reach, alone;  // per step of `order`; per hypothesis
};

// The hypotheses ordered from the largest studentized statistic down.
std::vector<std::size_t> StepOrder(const std::vector<double>& z) {
  std::vector<std::size_t> order(z.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return z[a] > z[b]; });
  return order;
}

// Counts the resampled statistics `centred` (`count` resamples of K, each in step order) into the
// counts per step, against the data's statistics `z` in step order: a pass over memory in order.
void CountResamples(const float* centred, int count, const std::vector<double>& z, std::vector<long>& reach,
                    std::vector<long>& alone) {
  const std::size_t K = z.size();
  for (int b = 0; b < count; ++b) {
    const float* c = &centred[static_cast<std::size_t>(b) * K];
    float largest = -std::numeric_limits<float>::infinity();
    for (std::size_t j = K; j-- > 0;) {
      largest = std::max(largest, c[j]);
      reach[j] += largest >= z[j] ? 1 : 0;
      alone[j] += c[j] >= z[j] ? 1 : 0;
    }
  }
}

// Who tests what: each unit's own hypotheses, the pooled ones, and the pooled ones of each
// horizon (as places among `pooled`: a unit adds to those of its own horizon only).
struct FamilyPlan {
  std::vector<std::vector<std::size_t>> mine;
  std::vector<std::size_t> pooled;
  std::vector<std::vector<std::size_t>> pooledAt;
};

FamilyPlan PlanOf(const RunDays& run, const std::vector<Hypothesis>& family) {
  FamilyPlan plan;
  plan.mine.resize(run.markets.size());
  plan.pooledAt.resize(run.horizons);
  for (std::size_t k = 0; k < family.size(); ++k)
    (family[k].market < 0 ? plan.pooled : plan.mine[family[k].market]).push_back(k);
  for (std::size_t p = 0; p < plan.pooled.size(); ++p) plan.pooledAt[family[plan.pooled[p]].horizon].push_back(p);
  return plan;
}

// The variance of a pooled difference from its parts in `blocks` blocks ([(j * P + p) * 2] the
// part, [+ 1] the verdict's days), over all markets whose sums are `sum`.
double PooledVariance(const std::int64_t* part, std::size_t blocks, std::size_t P, std::size_t p,
                      const std::int64_t* sum, int row) {
  const double difference = PooledDifference(sum, row), days = Count(sum, Q(row, qDays));
  if (!(days > 0) || std::isnan(difference)) return kNaN;
  double v = 0;
  for (std::size_t j = 0; j < blocks; ++j) {
    const double u = (static_cast<double>(part[(j * P + p) * 2]) / kFixed -
                      difference * static_cast<double>(part[(j * P + p) * 2 + 1])) /
                     days;
    v += u * u;
  }
  return v;
}

// The studentized statistics of the data, their standard errors from every circular stretch of
// `length` calendar days; `nb` blocks make a resample.
std::vector<double> DataStatistics(const RunDays& run, const std::vector<Hypothesis>& family, const FamilyPlan& plan,
                                   std::size_t length, int nb, const std::vector<std::vector<std::int64_t>>& runSums,
                                   unsigned threads) {
  const std::size_t K = family.size(), T = run.calendarDays, P = plan.pooled.size();
  std::vector<double> variance(K, 0.0);
  std::vector<std::vector<std::int64_t>> stretchParts(threads, std::vector<std::int64_t>(P > 0 ? T * P * 2 : 0, 0));
  std::atomic<std::size_t> next = 0;
  OnThreads(threads, [&](unsigned t) {
    std::vector<std::int64_t> all(kWidth), stretch(kWidth);
    for (std::size_t m; (m = next++) < run.markets.size();) {
      if (run.markets[m].empty()) continue;
      const BlockSums blockSums = ResampledSums(run, m);
      const std::vector<std::size_t>& mine = plan.mine[m];
      const std::vector<std::size_t>& pooledMine = plan.pooledAt[run.HorizonOf(m)];
      blockSums.Stretch(0, T, all.data());
      std::vector<RowMeans> means, pooledMeans;
      for (const std::size_t k : mine) means.emplace_back(all.data(), family[k].row);
      for (const std::size_t p : pooledMine) pooledMeans.emplace_back(all.data(), family[plan.pooled[p]].row);
      for (std::size_t s = 0; s < T; ++s) {
        blockSums.Stretch(s, length, stretch.data());
        for (std::size_t i = 0; i < mine.size(); ++i) {
          const double u = MarketInfluence(stretch.data(), means[i]);
          variance[mine[i]] += u * u;
        }
        for (std::size_t i = 0; i < pooledMine.size(); ++i) {
          const std::size_t p = pooledMine[i];
          stretchParts[t][(s * P + p) * 2] += Fixed(PooledPart(stretch.data(), pooledMeans[i]));
          stretchParts[t][(s * P + p) * 2 + 1] += stretch[Q(pooledMeans[i].row, qDays)];
        }
      }
    }
  });
  for (unsigned t = 1; t < threads; ++t)
    for (std::size_t i = 0; i < stretchParts[0].size(); ++i) stretchParts[0][i] += stretchParts[t][i];
  for (std::size_t p = 0; p < P; ++p) {
    const Hypothesis& h = family[plan.pooled[p]];
    variance[plan.pooled[p]] = PooledVariance(stretchParts[0].data(), T, P, p, runSums[h.horizon].data(), h.row);
  }
  // Every circular stretch is a block with chance 1 / T: the variance of a sum of nb blocks.
  std::vector<double> z(K, 0.0);
  for (std::size_t k = 0; k < K; ++k) {
    const double v = variance[k] * static_cast<double>(nb) / static_cast<double>(std::max<std::size_t>(T, 1));
    z[k] = std::isnan(family[k].estimate) || !(v > 1e-300) ? 0.0 : family[k].estimate / std::sqrt(v);
  }
  return z;
}

Bootstrap Resample(const RunDays& run, const std::vector<Hypothesis>& family, const CalendarBlocks& blocks,
                   const std::vector<std::vector<std::int64_t>>& runSums, const FamilyOptions& options) {
  const int B = blocks.Resamples(), nb = blocks.BlocksPerResample();
  const std::size_t K = family.size(), G = run.horizons;
  const FamilyPlan plan = PlanOf(run, family);
  const std::size_t P = plan.pooled.size();
  const unsigned threads = ThreadsFor(options, run.markets.size());
  Bootstrap result;
  result.resamples = B;
  result.z = DataStatistics(run, family, plan, static_cast<std::size_t>(blocks.Length()), nb, runSums, threads);
  result.order = StepOrder(result.z);
  // The resampled statistics are written in step order, so that counting them reads in order.
  std::vector<std::size_t> step(K);
  std::vector<double> zInOrder(K);
  for (std::size_t j = 0; j < K; ++j) step[result.order[j]] = j, zInOrder[j] = result.z[result.order[j]];
  std::vector<long> reach(K, 0), alone(K, 0);
  // A chunk of resamples at a time: the chunk's resampled statistics, 4 bytes per resample and
  // hypothesis, and the pooled parts of each of its blocks, 16 bytes per block and pooled
  // hypothesis on each thread (whole numbers, so that their sums are exact). Each chunk makes every
  // market's block sums again, which over thousands of markets costs more than their resamples
  // unless a chunk holds hundreds of them; so the chunk may hold as many statistics as the run
  // has market-days, and parts for a quarter of them, at the least 8 MB of each.
  std::size_t marketDays = 0;
  for (const MarketDays& days : run.markets) marketDays += days.size();
  const std::size_t statistics = std::max<std::size_t>(2'000'000, marketDays);
  const std::size_t partsRoom = std::max<std::size_t>(1'000'000, marketDays / 4);
  const int chunk = std::clamp<int>(
      static_cast<int>(std::min<std::size_t>(P == 0 ? std::size_t(B) : partsRoom / (std::size_t(nb) * P * 2 * threads),
                                             statistics / std::max<std::size_t>(K, 1))),
      1, B);
  const std::size_t perResample = std::size_t(nb) * P * 2;
  std::vector<float> zStar;  // of the chunk's resamples: [(b - first) * K + step]
  std::vector<std::vector<std::int64_t>> parts(threads), sums(threads);
  for (int first = 0; first < B; first += chunk) {
    const int count = std::min(chunk, B - first);
    zStar.assign(static_cast<std::size_t>(count) * K, 0.0f);
    for (unsigned t = 0; t < threads && P > 0; ++t) {
      parts[t].assign(static_cast<std::size_t>(count) * perResample, 0);
      sums[t].assign(static_cast<std::size_t>(count) * G * kPooledWidth, 0);
    }
    std::atomic<std::size_t> next = 0;
    OnThreads(threads, [&](unsigned t) {
      std::vector<std::int64_t> total(kWidth), perBlock(static_cast<std::size_t>(nb) * kWidth);
      std::vector<RowMeans> pooledMeans;
      for (std::size_t m; (m = next++) < run.markets.size();) {
        if (run.markets[m].empty()) continue;
        const BlockSums blockSums = ResampledSums(run, m);
        const std::vector<std::size_t>& pooledMine = plan.pooledAt[run.HorizonOf(m)];
        for (int b = first; b < first + count; ++b) {
          blockSums.SumBlocks(blocks, b, perBlock.data());
          std::fill(total.begin(), total.end(), 0);
          for (int j = 0; j < nb; ++j)
            for (int q = 0; q < kResampledQuantities; ++q)
              total[q] += perBlock[static_cast<std::size_t>(j) * kWidth + q];
          for (const std::size_t k : plan.mine[m]) {
            const int row = family[k].row;
            const RowMeans means(total.data(), row);
            double v = 0;
            for (int j = 0; j < nb; ++j) {
              const double u = MarketInfluence(&perBlock[static_cast<std::size_t>(j) * kWidth], means);
              v += u * u;
            }
            const double resampled = Oriented(MarketDifference(total.data(), row), ClaimOfRow(row));
            zStar[static_cast<std::size_t>(b - first) * K + step[k]] = Studentized(resampled, family[k].estimate, v);
          }
          if (P == 0) continue;
          std::int64_t* pooledSum =
              &sums[t][(static_cast<std::size_t>(b - first) * G + run.HorizonOf(m)) * kPooledWidth];
          for (int q = 0; q < kResampledQuantities; ++q) pooledSum[q] += total[q];
          for (int r = 1; r < kRows; ++r) pooledSum[kWidth + r] += PooledNumerator(total.data(), r);
          std::int64_t* part = &parts[t][static_cast<std::size_t>(b - first) * perResample];
          pooledMeans.clear();
          for (const std::size_t p : pooledMine) pooledMeans.emplace_back(total.data(), family[plan.pooled[p]].row);
          for (int j = 0; j < nb; ++j) {
            const std::int64_t* block = &perBlock[static_cast<std::size_t>(j) * kWidth];
            for (std::size_t i = 0; i < pooledMine.size(); ++i) {
              const std::size_t p = pooledMine[i];
              part[(j * P + p) * 2] += Fixed(PooledPart(block, pooledMeans[i]));
              part[(j * P + p) * 2 + 1] += block[Q(pooledMeans[i].row, qDays)];
            }
          }
        }
      }
    });
    for (unsigned t = 1; t < threads && P > 0; ++t) {
      for (std::size_t i = 0; i < parts[0].size(); ++i) parts[0][i] += parts[t][i];
      for (std::size_t i = 0; i < sums[0].size(); ++i) sums[0][i] += sums[t][i];
    }
    for (int b = first; b < first + count && P > 0; ++b) {
      const std::int64_t* part = &parts[0][static_cast<std::size_t>(b - first) * perResample];
      for (std::size_t p = 0; p < P; ++p) {
        const std::size_t k = plan.pooled[p];
        const std::int64_t* sum =
            &sums[0][(static_cast<std::size_t>(b - first) * G + family[k].horizon) * kPooledWidth];
        const int row = family[k].row;
        const double resampled = Oriented(PooledDifference(sum, row), ClaimOfRow(row));
        zStar[static_cast<std::size_t>(b - first) * K + step[k]] =
            Studentized(resampled, family[k].estimate, PooledVariance(part, std::size_t(nb), P, p, sum, row));
      }
    }
    CountResamples(zStar.data(), count, zInOrder, reach, alone);
  }
  result.reach = std::move(reach);
  result.alone.assign(K, 0);
  for (std::size_t j = 0; j < K; ++j) result.alone[result.order[j]] = alone[j];
  return result;
}

// The 95% interval of a p value estimated from `resamples` draws (Wilson's).
std::pair<double, double> MonteCarloInterval(double p, int resamples) {
  const double z = 1.959963984540054, n = resamples, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Romano and Wolf's stepdown on studentized differences: each hypothesis's adjusted p value is
// the largest, over the steps up to its own, of the share of resamples whose largest centred
// statistic among the hypotheses not yet rejected reaches the step's statistic.
void StepDown(std::vector<Hypothesis>& family, const Bootstrap& bootstrap) {
  const std::size_t K = family.size();
  const int B = bootstrap.resamples;
  if (K == 0) return;
  for (std::size_t k = 0; k < K; ++k) family[k].z = bootstrap.z[k];
  const std::vector<std::size_t>& order = bootstrap.order;
  const std::vector<long>&reach = bootstrap.reach, &alone = bootstrap.alone;
  double adjusted = 0;
  for (std::size_t j = 0; j < K; ++j) {
    Hypothesis& h = family[order[j]];
    const double step = (1.0 + static_cast<double>(reach[j])) / (B + 1.0);
    if (step >= adjusted) {
      adjusted = step;
      std::tie(h.low, h.high) = MonteCarloInterval(step, B);
    } else {
      h.low = family[order[j - 1]].low, h.high = family[order[j - 1]].high;
    }
    h.adjusted = adjusted;
    h.p = (1.0 + static_cast<double>(alone[order[j]])) / (B + 1.0);
    h.finding = h.high < kFamilyLevel  ? Finding::Skilful
                : h.low > kFamilyLevel ? Finding::NotShown
                                       : Finding::Borderline;
  }
}

// ---- Forecast tests ----

void TestForecasts(const std::vector<const MarketDays*>& markets, NeuralRow& neural) {
  // Squared errors in units of each market's mean squared move, so that markets can be pooled; a
  // market without moves is left out.
  std::vector<double> scales;
  std::vector<SignForecasts> signs;
  for (const MarketDays* days : markets) {
    double scale = 0, count = 0;
    for (const Day& d : *days) scale += double(d.nextMove) * d.nextMove, ++count;
    scale = count > 0 ? scale / count : 0;
    scales.push_back(scale);
    if (!(scale > 0)) continue;
    SignForecasts sign;
    for (const Day& d : *days) {
      if (!d.Has(Day::kMoved)) continue;
      sign.forecastUp.push_back(d.neuralMove > 0);
      sign.actualUp.push_back(d.nextMove > 0);
    }
    signs.push_back(std::move(sign));
  }
  // The loss differences of the days, made again for each pass of a test rather than held.
  const auto differences = [&](auto difference) {
    return [&markets, &scales, difference](const DatedValueVisit& visit) {
      for (std::size_t m = 0; m < markets.size(); ++m) {
        if (!(scales[m] > 0)) continue;
        const MarketDays& days = *markets[m];
        for (std::size_t i = 0; i < days.size(); ++i) {
          double value = 0;
          if (difference(days[i], scales[m], value)) visit({days.calendar[i], value});
        }
      }
    };
  };
  const auto network = [](const Day& d) {
    const double a = d.nextMove, f = d.neuralMove;
    return (a - f) * (a - f);
  };
  neural.errorAgainstNoChange = DieboldMariano(differences([&](const Day& d, double scale, double& value) {
    const double a = d.nextMove;
    value = (network(d) - a * a) / scale;
    return true;
  }));
  neural.errorAgainstRepeat = DieboldMariano(differences([&](const Day& d, double scale, double& value) {
    const double a = d.nextMove, r = d.lastMove;
    value = (network(d) - (a - r) * (a - r)) / scale;
    return true;
  }));
  neural.signAgainstUp = DieboldMariano(differences([](const Day& d, double, double& value) {
    value = (d.Has(Day::kNetworkRight) ? 0.0 : 1.0) - (d.Has(Day::kUpRight) ? 0.0 : 1.0);
    return d.Has(Day::kMoved);
  }));
  neural.signAgainstChance = PesaranTimmermann(signs);
}

// ---- The summaries ----

// The median move of the days of `row`, one row at a time so that only its moves are held.
double MedianMove(const std::vector<const MarketDays*>& markets, int row) {
  std::vector<float> moves;
  for (const MarketDays* days : markets)
    for (const Day& d : *days)
      if (HasRow(d, row)) moves.push_back(d.move);
  if (moves.empty()) return kNaN;
  // The middle one, or the two about the middle, as in the sorted moves, without sorting them.
  const std::size_t n = moves.size();
  const auto middle = moves.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(moves.begin(), middle, moves.end());
  if (n % 2) return double(*middle);
  return (double(*std::max_element(moves.begin(), middle)) + double(*middle)) / 2.0;
}

BacktestSummary SummaryOf(const std::vector<const MarketDays*>& markets, const std::int64_t* sums, bool pooled,
                          const FigureIntervals& intervals, int horizon) {
  BacktestSummary summary;
  summary.horizon = horizon;
  summary.days = static_cast<std::size_t>(sums[Q(0, qDays)]);
  float point[kFigures];
  FiguresOf(sums, pooled, point);
  const auto interval = [&](int f) -> Interval {
    if (std::isnan(point[f])) return {kNaN, kNaN, kNaN};
    if (intervals.empty()) return {point[f], kNaN, kNaN};
    return {point[f], intervals[f].first, intervals[f].second};
  };
  for (int r = 0; r < kRows; ++r) {
    VerdictRow row;
    row.label = r == 0 ? "All days" : kKinds[r - 1].label;
    row.value = r == 0 ? "" : kKinds[r - 1].value;
    row.claim = ClaimOfRow(r);
    row.days = static_cast<std::size_t>(sums[Q(r, qDays)]);
    row.meanMove = interval(r * kRowFigures + fMean);
    row.medianMove = {MedianMove(markets, r), kNaN, kNaN};
    row.shareRising = interval(r * kRowFigures + fRising);
    row.meanAbsMove = interval(r * kRowFigures + fAbsolute);
    row.meanSize = interval(r * kRowFigures + fSize);
    row.difference = interval(r * kRowFigures + fDifference);
    row.finding = r == 0 ? Finding::Base : row.claim == Claim::MiddleMove ? Finding::NoDirection : Finding::TooFewDays;
    summary.verdicts.push_back(row);
  }
  summary.stop.days = summary.days;
  summary.stop.hits = static_cast<std::size_t>(sums[kStopQ]);
  summary.stop.share = interval(kStopFigure);
  summary.neural.days = static_cast<std::size_t>(sums[kMovedQ]);
  summary.neural.network = interval(kNetworkFigure);
  summary.neural.repeat = interval(kRepeatFigure);
  summary.neural.upEveryDay = interval(kUpFigure);
  TestForecasts(markets, summary.neural);
  return summary;
}

void Record(const Hypothesis& h, BacktestSummary& summary) {
  VerdictRow& row = summary.verdicts[h.row];
  row.finding = h.finding;
  row.pValue = h.p;
  row.adjustedP = h.adjusted;
  row.adjustedLow = h.low;
  row.adjustedHigh = h.high;
  row.blockLength = h.ownBlock;
  ++summary.tested;
}

}  // namespace

bool CondenseDay(const BacktestDay& d, const HorizonOutcome& ahead, int horizon, VerdictDay& day) {
  if (!ahead.whole || !d.report.refusals.empty()) return false;
  const int trend = RowOf("General Trend:", d.report.trend);
  const int third = RowOf(d.report.thirdLabel, d.report.third);
  const int outlook = RowOf("Short-term Outlook:", d.report.outlook);
  if (trend < 0 || third < 0 || outlook < 0) return false;
  day.date = d.date;
  day.trend = static_cast<std::uint8_t>(trend);
  day.third = static_cast<std::uint8_t>(third);
  day.outlook = static_cast<std::uint8_t>(outlook);
  const double close = d.close, after = ahead.closeAfter;
  day.move = static_cast<float>((after / close - 1.0) * 100.0);
  const double volatility = d.trailingVolatility * std::sqrt(static_cast<double>(horizon));
  day.size = volatility > 0 ? static_cast<float>(std::fabs(std::log(after / close)) / volatility) : 0.0f;
  const int next = Sign(double(d.nextClose) - close);
  const auto flag = [](bool on, std::uint8_t bit) { return on ? bit : std::uint8_t{0}; };
  day.flags = flag(after > close, VerdictDay::kRose) |
              flag(double(ahead.lowAfter) / 32.0 < close / 32.0 - d.report.stopDistance, VerdictDay::kStopHit) |
              flag(d.hasNext && next != 0, VerdictDay::kMoved) |
              flag(Sign(double(d.neuralPrice) - close) == next, VerdictDay::kNetworkRight) |
              flag(Sign(close - double(d.previousClose)) == next, VerdictDay::kRepeatRight) |
              flag(next > 0, VerdictDay::kUpRight);
  day.nextMove = d.hasNext ? static_cast<float>(double(d.nextClose) - close) : 0.0f;
  day.neuralMove = static_cast<float>(double(d.neuralPrice) - close);
  day.lastMove = static_cast<float>(close - double(d.previousClose));
  return true;
}

bool ClaimsDirection(Claim claim) { return claim == Claim::Rise || claim == Claim::Fall; }

BacktestFamily JudgeRun(const std::vector<const BacktestMarket*>& markets, const FamilyOptions& options) {
  BacktestFamily result;
  result.options = options;
  if (result.options.horizons.empty()) result.options.horizons = {5};
  const std::vector<int>& horizons = result.options.horizons;
  const std::size_t G = horizons.size();
  const RunDays run = DaysOf(markets, G);
  result.calendarDays = run.calendarDays;
  const bool pooled = markets.size() > 1;
  // The sums of each unit, and those over all markets at each horizon.
  std::vector<std::vector<std::int64_t>> marketSums(run.markets.size(), std::vector<std::int64_t>(kWidth, 0));
  std::vector<std::vector<std::int64_t>> pooledSums(G, std::vector<std::int64_t>(kPooledWidth, 0));
  for (std::size_t u = 0; u < run.markets.size(); ++u) {
    for (const Day& d : run.markets[u]) AddDay(d, marketSums[u].data());
    std::vector<std::int64_t>& sums = pooledSums[run.HorizonOf(u)];
    for (int q = 0; q < kWidth; ++q) sums[q] += marketSums[u][q];
    for (int r = 1; r < kRows; ++r) sums[kWidth + r] += PooledNumerator(marketSums[u].data(), r);
  }
  std::vector<Hypothesis> family = Hypotheses(run, marketSums, pooledSums, pooled);
  result.automaticBlock = 1;
  for (const Hypothesis& h : family) result.automaticBlock = std::max(result.automaticBlock, h.ownBlock);
  result.block = options.block > 0 ? options.block : result.automaticBlock;
  result.block = std::clamp<int>(result.block, 1, static_cast<int>(std::max<std::size_t>(run.calendarDays, 1)));
  // The resamples take whole blocks of the run's length: a claim whose days, or the days without
  // it, fall in too few of them has no standard error to speak of, and is not tested.
  family.erase(
      std::remove_if(family.begin(), family.end(), [&](const Hypothesis& h) { return !Spread(run, h, result.block); }),
      family.end());
  result.size = family.size();

  const bool any = run.calendarDays > 0 && options.resamples > 0;
  Intervals intervals;
  if (any) {
    const CalendarBlocks blocks(run.calendarDays, result.block, options.resamples, options.seed);
    intervals = IntervalsOfRun(run, blocks, pooled, options);
    StepDown(family, Resample(run, family, blocks, pooledSums, options));
  }
  result.horizons.resize(G);
  for (std::size_t g = 0; g < G; ++g) {
    HorizonSummaries& at = result.horizons[g];
    at.horizon = horizons[g];
    std::vector<const MarketDays*> all;
    for (std::size_t m = 0; m < markets.size(); ++m) all.push_back(&run.markets[run.Unit(g, m)]);
    // Each market's summary is its own: made on the usable cores, each in its place.
    at.markets.resize(markets.size());
    std::atomic<std::size_t> next = 0;
    OnThreads(ThreadsFor(options, markets.size()), [&](unsigned) {
      for (std::size_t m; (m = next++) < markets.size();) {
        const std::size_t u = run.Unit(g, m);
        at.markets[m] = SummaryOf({&run.markets[u]}, marketSums[u].data(), false,
                                  any ? intervals.markets[u] : FigureIntervals{}, at.horizon);
      }
    });
    if (pooled)
      at.overall =
          SummaryOf(all, pooledSums[g].data(), true, any ? intervals.pooled[g] : FigureIntervals{}, at.horizon);
  }
  for (const Hypothesis& h : family) {
    HorizonSummaries& at = result.horizons[h.horizon];
    Record(h, h.market < 0 ? at.overall : at.markets[run.MarketOf(static_cast<std::size_t>(h.market))]);
  }
  for (HorizonSummaries& at : result.horizons)
    if (!pooled)
      at.overall = markets.empty() ? SummaryOf({}, pooledSums[0].data(), true, {}, at.horizon) : at.markets[0];

  if (!any || !options.sensitivity || family.empty()) return result;
  // A finding's name: its scope and verdict, and its horizon when the run tests several.
  const auto name = [&](const Hypothesis& h) {
    std::string scope =
        h.market < 0 ? std::string("All markets") : markets[run.MarketOf(static_cast<std::size_t>(h.market))]->name;
    scope += " " + result.horizons[0].markets.front().verdicts[h.row].Name();
    return G > 1 ? scope + " (" + DaysText(horizons[h.horizon]) + ")" : scope;
  };
  for (const int factor : {2, 4}) {
    Sensitivity line;
    line.block = std::min<int>(result.block * factor, static_cast<int>(run.calendarDays));
    std::vector<Hypothesis> again = family;
    const CalendarBlocks blocks(run.calendarDays, line.block, options.resamples, options.seed);
    StepDown(again, Resample(run, again, blocks, pooledSums, options));
    for (std::size_t k = 0; k < family.size(); ++k)
      if (again[k].finding != family[k].finding)
        line.changes.push_back(name(family[k]) + ": " + FindingWord(family[k].finding) + " -> " +
                               FindingWord(again[k].finding));
    result.sensitivity.push_back(line);
  }
  return result;
}

BacktestSummary Summarize(const std::vector<const BacktestMarket*>& markets, int horizon) {
  FamilyOptions options;
  options.horizons = {horizon};
  options.sensitivity = false;
  return JudgeRun(markets, options).horizons[0].overall;
}

std::vector<double> VerdictMoves(const std::vector<const BacktestMarket*>& markets, int row, std::size_t horizon) {
  std::vector<double> moves;
  for (const BacktestMarket* market : markets)
    for (const Day& d : VerdictsAt(*market, horizon))
      if (HasRow(d, row)) moves.push_back(d.move);
  return moves;
}
