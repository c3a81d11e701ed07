#include "reports/BacktestStatistics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <thread>

#include "base/SeededRandom.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The verdict values, one row each after the row of all days: the report's labels and texts,
// and what each value claims of the horizon ahead.
struct VerdictKind {
  const char* label;
  const char* value;
  Claim claim;
};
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

// The figures a resample gives: four per row, then the stop and the three direction shares.
enum RowFigure { kMean, kMedian, kRising, kAbsolute, kRowFigures };
constexpr int kStopShare = kRows * kRowFigures;
constexpr int kNetworkShare = kStopShare + 1;
constexpr int kRepeatShare = kStopShare + 2;
constexpr int kUpShare = kStopShare + 3;
constexpr int kFigures = kStopShare + 4;

int RowOf(const std::string& label, const std::string& value) {
  for (int k = 0; k < static_cast<int>(std::size(kKinds)); ++k)
    if (label == kKinds[k].label && value == kKinds[k].value) return 1 + k;
  return -1;
}

// What one day with a whole horizon contributes.
struct Day {
  std::uint8_t rows[kRowsPerDay];
  double move = 0;  // percent
  double absMove = 0;
  bool rose = false;
  bool stopHit = false;
  bool moved = false;  // the next close differs from the close
  bool networkRight = false, repeatRight = false, upRight = false;
};

int Sign(double x) { return (x > 0) - (x < 0); }

bool DayOf(const BacktestDay& d, Day& day) {
  if (!d.hasHorizon || !d.report.refusals.empty()) return false;
  const int trend = RowOf("General Trend:", d.report.trend);
  const int third = RowOf(d.report.thirdLabel, d.report.third);
  const int outlook = RowOf("Short-term Outlook:", d.report.outlook);
  if (trend < 0 || third < 0 || outlook < 0) return false;
  day.rows[0] = 0;
  day.rows[1] = static_cast<std::uint8_t>(trend);
  day.rows[2] = static_cast<std::uint8_t>(third);
  day.rows[3] = static_cast<std::uint8_t>(outlook);
  const double close = d.close, after = d.closeAfter;
  day.move = (after / close - 1.0) * 100.0;
  day.absMove = std::fabs(day.move);
  day.rose = after > close;
  day.stopHit = double(d.lowAfter) / 32.0 < close / 32.0 - d.report.stopDistance;
  const int next = Sign(double(d.nextClose) - close);
  day.moved = d.hasNext && next != 0;
  day.networkRight = Sign(double(d.neuralPrice) - close) == next;
  day.repeatRight = Sign(close - double(d.previousClose)) == next;
  day.upRight = next > 0;
  return true;
}

// The days of a summary, market after market, and per row its days by move.
struct Scope {
  std::vector<Day> days;
  std::vector<std::size_t> starts;  // where each market's days begin, and the end
  std::vector<std::vector<std::uint32_t>> byMove;
};

Scope ScopeOf(const std::vector<const BacktestMarket*>& markets) {
  Scope scope;
  for (const BacktestMarket* market : markets) {
    scope.starts.push_back(scope.days.size());
    for (const BacktestDay& d : market->days) {
      Day day;
      if (DayOf(d, day)) scope.days.push_back(day);
    }
  }
  scope.starts.push_back(scope.days.size());
  scope.byMove.resize(kRows);
  for (std::uint32_t i = 0; i < scope.days.size(); ++i)
    for (const std::uint8_t row : scope.days[i].rows) scope.byMove[row].push_back(i);
  for (auto& rows : scope.byMove)
    std::stable_sort(rows.begin(), rows.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return scope.days[a].move < scope.days[b].move; });
  return scope;
}

// The median of a row's days counted with their weights.
double WeightedMedian(const Scope& scope, int row, const std::vector<int>& weights, long long total) {
  if (total == 0) return kNaN;
  // The middle rank, or the two middle ranks of an even count (1-based).
  const long long lower = (total + 1) / 2, upper = total / 2 + 1;
  double lowerValue = kNaN;
  long long seen = 0;
  for (const std::uint32_t i : scope.byMove[row]) {
    seen += weights[i];
    if (std::isnan(lowerValue) && seen >= lower) lowerValue = scope.days[i].move;
    if (seen >= upper) return (lowerValue + scope.days[i].move) / 2.0;
  }
  return lowerValue;
}

// Every figure of the scope with each day counted `weights[i]` times.
void Figures(const Scope& scope, const std::vector<int>& weights, double* figures) {
  struct Sums {
    long long days = 0;
    double move = 0, rising = 0, absMove = 0;
  } rows[kRows];
  long long moved = 0;
  double stop = 0, network = 0, repeat = 0, up = 0;
  for (std::size_t i = 0; i < scope.days.size(); ++i) {
    const int w = weights[i];
    if (w == 0) continue;
    const Day& day = scope.days[i];
    for (const std::uint8_t row : day.rows) {
      Sums& s = rows[row];
      s.days += w;
      s.move += w * day.move;
      s.rising += day.rose ? w : 0;
      s.absMove += w * day.absMove;
    }
    stop += day.stopHit ? w : 0;
    if (!day.moved) continue;
    moved += w;
    network += day.networkRight ? w : 0;
    repeat += day.repeatRight ? w : 0;
    up += day.upRight ? w : 0;
  }
  const auto share = [](double part, long long whole) { return whole > 0 ? part / double(whole) : kNaN; };
  for (int r = 0; r < kRows; ++r) {
    double* f = figures + r * kRowFigures;
    f[kMean] = share(rows[r].move, rows[r].days);
    f[kMedian] = WeightedMedian(scope, r, weights, rows[r].days);
    f[kRising] = share(rows[r].rising, rows[r].days);
    f[kAbsolute] = share(rows[r].absMove, rows[r].days);
  }
  figures[kStopShare] = share(stop, rows[0].days);
  figures[kNetworkShare] = share(network, moved);
  figures[kRepeatShare] = share(repeat, moved);
  figures[kUpShare] = share(up, moved);
}

// The weights of one circular block bootstrap resample: each market's days are covered by as
// many stretches of `length` days as it takes to make up their number, each starting at a
// random day and wrapping round to the market's first day.
void ResampleWeights(const Scope& scope, int length, SeededRandom& random, std::vector<int>& weights) {
  std::fill(weights.begin(), weights.end(), 0);
  for (std::size_t m = 0; m + 1 < scope.starts.size(); ++m) {
    const std::size_t first = scope.starts[m], n = scope.starts[m + 1] - first;
    if (n == 0) continue;
    std::vector<int> steps(n + 1, 0);
    const std::size_t blocks = (n + length - 1) / length;
    for (std::size_t b = 0; b < blocks; ++b) {
      std::size_t start = random.Below(n);
      for (std::size_t left = length; left > 0;) {
        const std::size_t take = std::min(left, n - start);
        ++steps[start];
        --steps[start + take];
        left -= take;
        start = 0;
      }
    }
    int running = 0;
    for (std::size_t i = 0; i < n; ++i) weights[first + i] = running += steps[i];
  }
}

// figures[b * kFigures + f] for every resample b.
std::vector<double> Resamples(const Scope& scope, int length) {
  std::vector<double> figures(static_cast<std::size_t>(kBootstrapResamples) * kFigures);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const auto work = [&](unsigned t) {
    std::vector<int> weights(scope.days.size());
    for (int b = static_cast<int>(t); b < kBootstrapResamples; b += static_cast<int>(threads)) {
      // Each resample has a stream of its own, so the figures do not depend on the threads.
      SeededRandom random(SeededRandom(kBootstrapSeed + static_cast<std::uint64_t>(b)).Next());
      ResampleWeights(scope, length, random, weights);
      Figures(scope, weights, &figures[static_cast<std::size_t>(b) * kFigures]);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
  work(0);
  for (std::thread& thread : pool) thread.join();
  return figures;
}

double Quantile(std::vector<double> values, double q) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
  if (values.empty()) return kNaN;
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

std::vector<double> Column(const std::vector<double>& resamples, int figure) {
  std::vector<double> column;
  column.reserve(kBootstrapResamples);
  for (int b = 0; b < kBootstrapResamples; ++b) column.push_back(resamples[std::size_t(b) * kFigures + figure]);
  return column;
}

Interval IntervalOf(double value, const std::vector<double>& resamples, int figure) {
  if (std::isnan(value)) return {kNaN, kNaN, kNaN};
  const std::vector<double> column = Column(resamples, figure);
  return {value, Quantile(column, 0.025), Quantile(column, 0.975)};
}

// The share of resamples that go against the row's claim, counted as a one-sided p value.
double ClaimP(const std::vector<double>& resamples, int row, Claim claim) {
  const int figure = claim == Claim::Rise || claim == Claim::Fall ? kRising : kAbsolute;
  const bool wantsMore = claim == Claim::Rise || claim == Claim::LargerMove;
  int against = 0;
  for (int b = 0; b < kBootstrapResamples; ++b) {
    const double* f = &resamples[std::size_t(b) * kFigures];
    const double difference = f[row * kRowFigures + figure] - f[figure];
    if (std::isnan(difference) || (wantsMore ? difference <= 0 : difference >= 0)) ++against;
  }
  return (1.0 + against) / (1.0 + kBootstrapResamples);
}

// Different stretches of BlockLength days in which the row's verdict came.
std::size_t Stretches(const Scope& scope, int row, int length) {
  std::vector<std::pair<std::size_t, std::size_t>> seen;
  for (std::size_t m = 0; m + 1 < scope.starts.size(); ++m)
    for (std::size_t i = scope.starts[m]; i < scope.starts[m + 1]; ++i)
      for (const std::uint8_t r : scope.days[i].rows)
        if (r == row) seen.emplace_back(m, (i - scope.starts[m]) / length);
  std::sort(seen.begin(), seen.end());
  return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

void Judge(BacktestSummary& summary, const Scope& scope, const std::vector<double>& resamples, int length) {
  std::vector<VerdictRow*> tested;
  for (int r = 1; r < kRows; ++r) {
    VerdictRow& row = summary.verdicts[r];
    if (row.claim == Claim::MiddleMove) {
      row.finding = Finding::NoDirection;
    } else if (row.days < kFewestTestDays || Stretches(scope, r, length) < kFewestTestStretches) {
      row.finding = Finding::TooFewDays;
    } else {
      row.pValue = ClaimP(resamples, r, row.claim);
      tested.push_back(&row);
    }
  }
  std::stable_sort(tested.begin(), tested.end(),
                   [](const VerdictRow* a, const VerdictRow* b) { return a->pValue < b->pValue; });
  bool rejecting = true;
  for (std::size_t i = 0; i < tested.size(); ++i) {
    VerdictRow& row = *tested[i];
    row.holmLevel = kFamilyLevel / static_cast<double>(tested.size() - i);
    rejecting = rejecting && row.pValue <= row.holmLevel;
    row.finding = rejecting ? Finding::Skilful : Finding::NotShown;
  }
  summary.tested = tested.size();
}

}  // namespace

int BlockLength(int horizon) { return std::max(4 * horizon, 20); }

BacktestSummary Summarize(const std::vector<const BacktestMarket*>& markets, int horizon) {
  BacktestSummary summary;
  summary.horizon = horizon;
  const Scope scope = ScopeOf(markets);
  summary.days = scope.days.size();
  const int length = BlockLength(horizon);
  const std::vector<int> once(scope.days.size(), 1);
  double point[kFigures];
  Figures(scope, once, point);
  const std::vector<double> resamples = scope.days.empty()
                                            ? std::vector<double>(std::size_t(kBootstrapResamples) * kFigures, kNaN)
                                            : Resamples(scope, length);
  std::size_t rowDays[kRows] = {};
  for (const Day& day : scope.days)
    for (const std::uint8_t row : day.rows) ++rowDays[row];
  for (int r = 0; r < kRows; ++r) {
    VerdictRow row;
    if (r == 0) {
      row.label = "All days";
    } else {
      row.label = kKinds[r - 1].label;
      row.value = kKinds[r - 1].value;
      row.claim = kKinds[r - 1].claim;
    }
    row.days = rowDays[r];
    const double* f = point + r * kRowFigures;
    row.meanMove = IntervalOf(f[kMean], resamples, r * kRowFigures + kMean);
    row.medianMove = IntervalOf(f[kMedian], resamples, r * kRowFigures + kMedian);
    row.shareRising = IntervalOf(f[kRising], resamples, r * kRowFigures + kRising);
    row.meanAbsMove = IntervalOf(f[kAbsolute], resamples, r * kRowFigures + kAbsolute);
    summary.verdicts.push_back(row);
  }
  Judge(summary, scope, resamples, length);
  summary.stop.days = scope.days.size();
  for (const Day& day : scope.days) summary.stop.hits += day.stopHit ? 1 : 0;
  summary.stop.share = IntervalOf(point[kStopShare], resamples, kStopShare);
  for (const Day& day : scope.days) summary.neural.days += day.moved ? 1 : 0;
  summary.neural.network = IntervalOf(point[kNetworkShare], resamples, kNetworkShare);
  summary.neural.repeat = IntervalOf(point[kRepeatShare], resamples, kRepeatShare);
  summary.neural.upEveryDay = IntervalOf(point[kUpShare], resamples, kUpShare);
  return summary;
}

std::vector<double> VerdictMoves(const std::vector<const BacktestMarket*>& markets, int row) {
  std::vector<double> moves;
  for (const BacktestMarket* market : markets)
    for (const BacktestDay& d : market->days) {
      Day day;
      if (!DayOf(d, day)) continue;
      for (const std::uint8_t r : day.rows)
        if (r == row) moves.push_back(day.move);
    }
  return moves;
}
