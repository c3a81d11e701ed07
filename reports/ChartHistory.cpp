/*
 * Works out the chart's values day by day: each day's 60-line window is loaded, judged by the day
 * rule, and then read for indicators, neural values and the report's verdict. ChartHistoryWalk
 * owns what this needs and reuses one set of scratch matrices, so days are computed one at a time.
 * The remaining functions load a market's network and find the bars that its training covered.
 */
#include "reports/ChartHistory.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "analysis/DayRule.h"
#include "analysis/NetStore.h"
#include "analysis/TrainingRange.h"
#include "base/ProgramState.h"
#include "reports/Backtest.h"
#include "reports/BasicReport.h"

// Defined here so that the header needs no analysis types. Compute overwrites it, so one walk must
// not compute on two threads at once.
struct ChartHistoryWalk::Scratch {
  AnalData window;
  AnalData neural;          // the evaluation's matrix
  ProgramState evaluation;  // the evaluation's cursor on it
};

namespace {

// Any other text gives None, including the empty one of a refused report.
ChartTrend TrendOf(const std::string& text) {
  if (text == "Up") return ChartTrend::Up;
  if (text == "Down") return ChartTrend::Down;
  if (text == "Sideways") return ChartTrend::Sideways;
  return ChartTrend::None;
}

}  // namespace

// The list of window ends is built from the member market_, not the parameter, which has been
// moved from by then. This relies on market_ being declared before ends_.
ChartHistoryWalk::ChartHistoryWalk(std::shared_ptr<const ChartMarket> market, std::unique_ptr<NetworkStore> network,
                                   const ReportLimits& limits)
    : market_(std::move(market)),
      network_(std::move(network)),
      limits_(limits),
      ends_(WholeWindowEnds(market_->reads)),
      scratch_(std::make_unique<Scratch>()) {
  scratch_->window.name = market_->name;
}

// Stands here because destroying the unique_ptr needs the complete Scratch type.
ChartHistoryWalk::~ChartHistoryWalk() = default;

std::size_t ChartHistoryWalk::BarOfDay(std::size_t i) const { return market_->barOfRead[ends_[i]]; }

ChartDay ChartHistoryWalk::Compute(std::size_t i) {
  AnalData& window = scratch_->window;
  LoadWindow(market_->reads, ends_[i], window);
  ChartDay day;
  // The one day rule: a window whose values are not all finite is a day the analysis refuses,
  // which the walk-forward test leaves out too. Judged here on the window loaded anyway, so
  // that no second pass loads every window before the first value is known.
  if (WindowRefusal(window) != DayRefusal::None) return day;
  // The window's last row is the day itself; the rows before it are its history.
  const float* row = window.Market_Info[kMaxDataRows - 1];
  day.known = true;
  for (std::size_t s = 0; s < kChartSeriesCount; ++s) {
    const int column = InfoOf(static_cast<ChartSeries>(s)).column;
    // Series without a matrix column, and the neural ones, are skipped here and set below where
    // they have a value.
    if (column >= 0 && !InfoOf(static_cast<ChartSeries>(s)).neural) day.values[s] = row[column];
  }
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  // NaN means no value, which the painter shows as a gap; the zero that `values` starts with would
  // be drawn as a real one.
  day.values[static_cast<std::size_t>(ChartSeries::NeuralIndex)] = kNone;
  day.values[static_cast<std::size_t>(ChartSeries::NeuralPrice)] = kNone;
  if (network_) {
    const NeuralDay neural = LastNeuralDay(*network_, window, scratch_->neural, scratch_->evaluation);
    day.values[static_cast<std::size_t>(ChartSeries::NeuralIndex)] = neural.index;
    day.values[static_cast<std::size_t>(ChartSeries::NeuralPrice)] = neural.price;
  }
  const BasicReport report = ReportOnRecord(limits_, window);
  day.trend = TrendOf(report.trend);
  day.trendText = report.trend;
  day.thirdLabel = report.thirdLabel;
  day.third = report.third;
  day.outlook = report.outlook;
  day.stopLoss = report.stopLoss;
  // The stop trails a position in the trend's direction: under the close, above it when down.
  const double distance = report.stopDistance * 32.0;
  const double close = row[col::close];
  // The distance is in price units and the matrix in thirty-seconds. With a close of 3200 (100.00)
  // and a distance of 1.5, or 48, the stop is 3152 (98.50), or 3248 (101.50) when the trend is
  // down. Sideways is treated like up.
  day.values[static_cast<std::size_t>(ChartSeries::Stop)] =
      !report.refusals.empty()
          ? kNone
          : static_cast<float>(day.trend == ChartTrend::Down ? close + distance : close - distance);
  return day;
}

std::vector<ChartDay> ComputeChartHistory(ChartHistoryWalk& walk, std::size_t bars) {
  std::vector<ChartDay> days(bars);
  // Bars that end no whole window keep a default ChartDay, which is not known. `bars` must be at
  // least the market's bar count, as the index is not checked.
  for (std::size_t i = 0; i < walk.Days(); ++i) days[walk.BarOfDay(i)] = walk.Compute(i);
  return days;
}

std::unique_ptr<NetworkStore> LoadChartNetwork(const std::string& netsDir, const std::string& name,
                                               std::optional<Problem>& problem) {
  problem.reset();
  const std::string file = name + ".NET";
  const std::string path = netsDir + "/" + file;
  std::error_code failure;
  // With the error code, a failing check returns false instead of throwing, and counts as having
  // no network.
  if (netsDir.empty() || !std::filesystem::exists(path, failure)) return nullptr;
  auto store = std::make_unique<NetworkStore>();
  Problems problems = ReadNetworkAt(path, file, *store);
  if (problems.empty()) return store;
  problem = problems.front();
  return nullptr;
}

ChartInSample InSampleBars(const ChartMarket& market, const ChartHistoryWalk& walk, const std::string& netFile) {
  ChartInSample inSample;
  if (!walk.HasNetwork() || walk.Days() == 0) return inSample;
  const TrainingRangeRead read = ReadTrainingRange(netFile);
  if (read.state == TrainingRangeRead::State::Unusable) inSample.problem = read.problem;
  if (read.state != TrainingRangeRead::State::Read) {
    // Without a usable record the span runs from the first whole-window day to the last.
    inSample.bars = {{walk.BarOfDay(0), walk.BarOfDay(walk.Days() - 1)}};
    return inSample;
  }
  inSample.recorded = true;
  const long from = DateKey(read.range.firstDate), to = DateKey(read.range.lastTargetDate);
  std::optional<std::size_t> first, last;
  // Both ends of the range count. If no bar falls inside it, `bars` stays empty while `recorded`
  // is true.
  for (std::size_t bar = 0; bar < market.bars.size(); ++bar) {
    const long date = DateKey(market.bars[bar].date);
    if (date < from || date > to) continue;
    if (!first) first = bar;
    last = bar;
  }
  if (first) inSample.bars = {{*first, *last}};
  return inSample;
}
