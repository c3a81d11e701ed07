#pragma once
// The eleven series of the market graph, written once for the check boxes of GRAPHS, the
// painter of the graph and the --series option of orvant-cli.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/Records.h"
#include "platform/Surface.h"

// In the order of the check boxes, of checkBoxData and of the table below.
enum class Series { Pdi, Ndi, Adx, K, Momentum, Rsi, PercentR, Ma4, Ma9, Ma18, Neural };
inline constexpr std::size_t kSeriesCount = 11;

// Where a series is drawn: an oscillator against the zero line of the upper or the lower band,
// scaled by its extent over the window; a price on the price scale; or the neural series, its
// index on the lower band and its price on the price scale, one day to the right.
enum class SeriesBand { Upper, Lower, Price, Neural };

struct SeriesInfo {
  const char* name;     // its name on the command line
  const char* caption;  // the caption of its check box in GRAPHS
  int boxWidth;         // the width of that check box, in dialog units
  const char* label;    // the label the graph writes in the series' colour
  col::Column column;   // the matrix column drawn
  SeriesBand band;
  Color color;  // of its pen and of its label
};

inline constexpr std::array<SeriesInfo, kSeriesCount> kGraphSeries = {{
    {.name = "pdi",
     .caption = "Positive Directional Index",
     .boxWidth = 96,
     .label = "PDI",
     .column = col::ave_pdi,
     .band = SeriesBand::Upper,
     .color = {0, 255, 0}},
    {.name = "ndi",
     .caption = "Negative Directional Index",
     .boxWidth = 97,
     .label = "NDI",
     .column = col::ave_ndi,
     .band = SeriesBand::Upper,
     .color = {0, 0, 255}},
    {.name = "adx",
     .caption = "Average Directional Movement Index",
     .boxWidth = 131,
     .label = "ADX",
     .column = col::adx,
     .band = SeriesBand::Lower,
     .color = {0, 0, 125}},
    {.name = "k",
     .caption = "Slow Stochastics",
     .boxWidth = 93,
     .label = "K",
     .column = col::k_pct,
     .band = SeriesBand::Upper,
     .color = {0, 125, 0}},
    {.name = "momentum",
     .caption = "Momentum",
     .boxWidth = 74,
     .label = "MOMENTUM",
     .column = col::momentum,
     .band = SeriesBand::Lower,
     .color = {0, 125, 125}},
    {.name = "rsi",
     .caption = "Relative Strength Index",
     .boxWidth = 96,
     .label = "RSI",
     .column = col::rsi,
     .band = SeriesBand::Upper,
     .color = {125, 0, 125}},
    {.name = "pctr",
     .caption = "Percent R",
     .boxWidth = 46,
     .label = "% R",
     .column = col::pct_r,
     .band = SeriesBand::Upper,
     .color = {125, 125, 0}},
    {.name = "ma4",
     .caption = "4 Day Moving Average",
     .boxWidth = 106,
     .label = "4 MA",
     .column = col::ma4,
     .band = SeriesBand::Price,
     .color = {125, 62, 0}},
    {.name = "ma9",
     .caption = "9 Day Moving Average",
     .boxWidth = 105,
     .label = "9 MA",
     .column = col::ma9,
     .band = SeriesBand::Price,
     .color = {255, 0, 255}},
    {.name = "ma18",
     .caption = "18 Day Moving Average",
     .boxWidth = 113,
     .label = "18 MA",
     .column = col::ma18,
     .band = SeriesBand::Price,
     .color = {0, 255, 255}},
    {.name = "neural",
     .caption = "Neural Index",
     .boxWidth = 75,
     .label = "NEURAL",
     .column = col::neural,
     .band = SeriesBand::Neural,
     .color = {62, 0, 125}},
}};

constexpr std::size_t IndexOf(Series series) { return static_cast<std::size_t>(series); }
constexpr const SeriesInfo& InfoOf(Series series) { return kGraphSeries[IndexOf(series)]; }

// The index of the series named `name` on the command line, or kSeriesCount for none.
std::size_t FindSeries(std::string_view name);

// The command-line names of the series, separated by ", ".
std::string SeriesNames();
