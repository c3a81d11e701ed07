#pragma once
// The one table of what the chart draws besides the bars: the series of each day (overlays on
// the prices and the lines of the lower panes), the overlays and the panes a user turns on, by
// the names orvant-cli chart takes for them.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/Records.h"
#include "reports/ChartColors.h"

enum class ChartSeries : std::size_t {
  Ma4,
  Ma9,
  Ma18,
  NeuralPrice,
  Stop,  // the trailing stop: the close less the stop-loss distance (plus it in a down trend)
  Rsi,
  PctK,
  PctR,
  Adx,
  Pdi,
  Ndi,
  Momentum,
  NeuralIndex,
  Count,
};
constexpr std::size_t kChartSeriesCount = static_cast<std::size_t>(ChartSeries::Count);

struct ChartSeriesInfo {
  const char* label;  // in the crosshair's readout
  ChartInk ink;
  int column;   // of the analysis matrix; -1 for the stop
  bool price;   // in thirty-seconds, drawn over the prices
  bool neural;  // needs the market's network
};

const ChartSeriesInfo& InfoOf(ChartSeries series);

enum class ChartOverlay : std::size_t { Ma4, Ma9, Ma18, Neural, Stop, Count };
constexpr std::size_t kChartOverlayCount = static_cast<std::size_t>(ChartOverlay::Count);

enum class ChartPane : std::size_t { Rsi, PctK, PctR, Adx, Momentum, Neural, Count };
constexpr std::size_t kChartPaneCount = static_cast<std::size_t>(ChartPane::Count);

struct ChartOverlayInfo {
  const char* name;  // orvant-cli's
  ChartSeries series;
};

struct ChartPaneInfo {
  const char* name;   // orvant-cli's
  const char* title;  // at the pane's top left
  std::array<std::optional<ChartSeries>, 3> series;
  std::array<std::optional<double>, 2> levels;  // reference lines, on the scale of scale group 0
  // Series of one group share a scale that fits them; the first group's is labelled. PDI and
  // NDI are fractions of the true range, ADX a signed percentage.
  std::array<int, 3> scaleGroup;
};

const ChartOverlayInfo& InfoOf(ChartOverlay overlay);
const ChartPaneInfo& InfoOf(ChartPane pane);

// By name; nullopt for a name the table does not hold.
std::optional<ChartOverlay> FindOverlay(std::string_view name);
std::optional<ChartPane> FindPane(std::string_view name);
// The names, separated by commas, for messages.
std::string OverlayNames();
std::string PaneNames();
