/*
 * Fixed tables, indexed by enum value, say how the series, overlays and panes are named, coloured
 * and scaled. InfoOf casts an enum value straight to a row number, and the Find functions cast a
 * row number back after matching its name, so both rest on the rows standing in the enum's order.
 * Overlay and pane rows refer to series by enum value, which leads to the series' own row.
 */
#include "reports/ChartSeries.h"

namespace {

// A row moved out of ChartSeries order would still compile, and would give a series another's
// label, ink and matrix column.
constexpr std::array<ChartSeriesInfo, kChartSeriesCount> kSeries{{
    {"MA4", ChartInk::Ma4, col::ma4, true, false},
    {"MA9", ChartInk::Ma9, col::ma9, true, false},
    {"MA18", ChartInk::Ma18, col::ma18, true, false},
    {"Neural price", ChartInk::NeuralPrice, col::neural_price, true, true},
    {"Stop", ChartInk::Stop, -1, true, false},
    {"RSI", ChartInk::Rsi, col::rsi, false, false},
    {"%K", ChartInk::PctK, col::k_pct, false, false},
    {"%R", ChartInk::PctR, col::pct_r, false, false},
    {"ADX", ChartInk::Adx, col::adx, false, false},
    {"PDI", ChartInk::Pdi, col::ave_pdi, false, false},
    {"NDI", ChartInk::Ndi, col::ave_ndi, false, false},
    {"Momentum", ChartInk::Momentum, col::momentum, false, false},
    {"Neural index", ChartInk::NeuralIndex, col::neural, false, true},
}};

constexpr std::array<ChartOverlayInfo, kChartOverlayCount> kOverlays{{
    {"ma4", ChartSeries::Ma4},
    {"ma9", ChartSeries::Ma9},
    {"ma18", ChartSeries::Ma18},
    {"neural", ChartSeries::NeuralPrice},
    {"stop", ChartSeries::Stop},
}};

// An empty last field is all zeros, so a pane's series share group 0. In the "adx" row ADX has
// group 0, and its level 0.0, to itself, while PDI and NDI share group 1. Series and levels not
// given are nullopt.
const std::array<ChartPaneInfo, kChartPaneCount> kPanes{{
    {"rsi", "RSI", {ChartSeries::Rsi}, {30.0, 70.0}, {}},
    {"k", "%K", {ChartSeries::PctK}, {20.0, 80.0}, {}},
    {"r", "%R", {ChartSeries::PctR}, {20.0, 80.0}, {}},
    {"adx", "ADX  PDI  NDI (own scale)", {ChartSeries::Adx, ChartSeries::Pdi, ChartSeries::Ndi}, {0.0}, {0, 1, 1}},
    {"momentum", "Momentum", {ChartSeries::Momentum}, {0.0}, {}},
    {"neural", "Neural index", {ChartSeries::NeuralIndex}, {0.0}, {}},
}};

template <typename Table>
std::string NamesOf(const Table& table) {
  std::string names;
  for (const auto& info : table) names += (names.empty() ? "" : ",") + std::string(info.name);
  return names;
}

}  // namespace

// The index is not checked, so Count must not be passed here or to the two below.
const ChartSeriesInfo& InfoOf(ChartSeries series) { return kSeries[static_cast<std::size_t>(series)]; }
const ChartOverlayInfo& InfoOf(ChartOverlay overlay) { return kOverlays[static_cast<std::size_t>(overlay)]; }
const ChartPaneInfo& InfoOf(ChartPane pane) { return kPanes[static_cast<std::size_t>(pane)]; }

// The match is exact and case-sensitive: "ma4" is found, "MA4" gives nullopt.
std::optional<ChartOverlay> FindOverlay(std::string_view name) {
  for (std::size_t i = 0; i < kChartOverlayCount; ++i)
    if (name == kOverlays[i].name) return static_cast<ChartOverlay>(i);
  return std::nullopt;
}

std::optional<ChartPane> FindPane(std::string_view name) {
  for (std::size_t i = 0; i < kChartPaneCount; ++i)
    if (name == kPanes[i].name) return static_cast<ChartPane>(i);
  return std::nullopt;
}

std::string OverlayNames() { return NamesOf(kOverlays); }
std::string PaneNames() { return NamesOf(kPanes); }
