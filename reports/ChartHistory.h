#pragma once
// The chart's values of each day: the indicators, the neural values and the basic report's
// verdicts that the analysis gives on the file cut right after that day's line, from the
// 60-line window ending there, as the walk-forward test (reports/Backtest.h) computes them.
// A day that the one day rule (analysis/DayRule.h) leaves out has none: one without 60 accepted
// lines up to it, or whose window holds values too large to analyse.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ReportParameters.h"
#include "reports/ChartMarket.h"
#include "reports/ChartSeries.h"

struct NetworkStore;

enum class ChartTrend { None, Up, Down, Sideways };

struct ChartDay {
  bool known = false;
  std::array<float, kChartSeriesCount> values{};  // by ChartSeries; prices in thirty-seconds
  ChartTrend trend = ChartTrend::None;
  // The basic report's texts, as it shows them.
  std::string trendText, thirdLabel, third, outlook, stopLoss;
};

// Where the values of a market's days come from: its reads, its network (when it has one) and
// the report limits. Holds its own copies and scratch, so that it may work on a thread of its
// own while the market shown changes.
class ChartHistoryWalk {
 public:
  // `network` null: the days get no neural values.
  ChartHistoryWalk(std::shared_ptr<const ChartMarket> market, std::unique_ptr<NetworkStore> network,
                   const ReportLimits& limits);
  ~ChartHistoryWalk();
  ChartHistoryWalk(const ChartHistoryWalk&) = delete;
  ChartHistoryWalk& operator=(const ChartHistoryWalk&) = delete;

  // The days that end a whole window: their count, and the bar of the i-th of them (in file
  // order). A day among them whose window holds values too large gets none.
  std::size_t Days() const { return ends_.size(); }
  std::size_t BarOfDay(std::size_t i) const;
  bool HasNetwork() const { return network_ != nullptr; }
  // The values of the i-th day; not `known` when the day is left out.
  ChartDay Compute(std::size_t i);

 private:
  struct Scratch;
  std::shared_ptr<const ChartMarket> market_;
  std::unique_ptr<NetworkStore> network_;
  ReportLimits limits_;
  std::vector<std::size_t> ends_;  // reads that end a whole window
  std::unique_ptr<Scratch> scratch_;
};

// Every day's values, by bar.
std::vector<ChartDay> ComputeChartHistory(ChartHistoryWalk& walk, std::size_t bars);

// The days a market's network was trained on, as the chart marks them "in sample".
struct ChartInSample {
  std::optional<std::pair<std::size_t, std::size_t>> bars;  // inclusive; none without a network
  bool recorded = false;           // from the record beside the network; else every day with values
  std::optional<Problem> problem;  // a record that is there but cannot be believed
};

// The bars from the first sample's day to the last day whose price a training target used, as
// the training-range record beside the network file `netFile` holds them (analysis/
// TrainingRange.h). A network without a usable record may have been trained on any day with
// values: then all of them are in sample.
ChartInSample InSampleBars(const ChartMarket& market, const ChartHistoryWalk& walk, const std::string& netFile);

// The network of market `name` in `netsDir`: null with no problem when it has none, null with
// the problem when NAME.NET exists but cannot be read.
std::unique_ptr<NetworkStore> LoadChartNetwork(const std::string& netsDir, const std::string& name,
                                               std::optional<Problem>& problem);
