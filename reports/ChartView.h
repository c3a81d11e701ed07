#pragma once
// The geometry of the chart, below any windowing system: the range of trading days in view and
// how the user moves it, the price scale, the rectangles of the panes, the slots (one per bar,
// or one per pixel column where more bars than columns are in view) and the axis labels.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reports/ChartMarket.h"
#include "reports/ChartSeries.h"

// The part of the time axis in view, in bars from the first bar of the file: bar i covers
// [i, i + 1).
struct ChartRange {
  double first = 0;
  double count = 0;
  friend bool operator==(const ChartRange&, const ChartRange&) = default;
};

// The fewest bars a view shows (all of a shorter file).
constexpr double kFewestBarsInView = 5;

// The range held inside the file: at least kFewestBarsInView bars, at most all of them.
ChartRange ClampRange(ChartRange range, std::size_t bars);
// `factor` below 1 zooms in; the point of the axis at bar `anchor` stays where it is.
ChartRange ZoomAround(ChartRange range, double anchor, double factor, std::size_t bars);
ChartRange Pan(ChartRange range, double bars, std::size_t total);
ChartRange WholeHistory(std::size_t bars);
// The latest bars at the zoom of `range`.
ChartRange LatestBars(ChartRange range, std::size_t bars);
// The bars of the last year of the file: those dated after the same day a year before its last.
ChartRange LastYear(const ChartMarket& market);
// The bars dated from `from` to `to` (yyyymmdd, inclusive); nullopt when no bar is.
std::optional<ChartRange> RangeOfDates(const ChartMarket& market, long from, long to);

struct ChartRect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Contains(int px, int py) const { return px >= x && px < Right() && py >= y && py < Bottom(); }
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

enum class ChartStyle { Candles, Ohlc, Line };

struct ChartOptions {
  ChartStyle style = ChartStyle::Candles;
  bool logScale = false;
  std::array<bool, kChartOverlayCount> overlays{};
  std::vector<ChartPane> panes;  // from the top
  // The height of each pane shown, as a share of the price pane's.
  std::array<double, kChartPaneCount> paneShares{0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
  bool verdicts = false;
  friend bool operator==(const ChartOptions&, const ChartOptions&) = default;
};

struct ChartLayout {
  ChartRect title;      // the market's name, the status
  ChartRect prices;     // the price pane's plot
  ChartRect verdicts;   // the General Trend band under it (empty when not shown)
  ChartRect priceAxis;  // right of the plots
  ChartRect timeAxis;   // under the last pane
  std::vector<std::pair<ChartPane, ChartRect>> panes;
  // The rectangle of every plot (prices, band, panes) put together.
  ChartRect Plots() const;
};

// The layout of a `width` x `height` chart whose font cells are `charWidth` x `charHeight`.
ChartLayout LayoutChart(int width, int height, const ChartOptions& options, int charWidth, int charHeight);

// The price range drawn, in the file's price unit.
struct PriceScale {
  double low = 0, high = 1;
  bool log = false;
  // The y of `price` in `rect`; and the price at `y`.
  double ToY(double price, const ChartRect& rect) const;
  double FromY(double y, const ChartRect& rect) const;
};

// The scale that fits the lows and highs of the bars in view, with a margin; a log scale over
// prices that are not all above zero falls back to linear.
PriceScale FitPrices(const ChartMarket& market, ChartRange range, bool log);
// The scale moved by a drag of `dy` pixels on the price axis: down stretches the range, up
// narrows it, around its middle.
PriceScale StretchPrices(PriceScale scale, int dy, int height);

// The bars drawn at one place of the time axis: one bar, or those of one pixel column.
struct ChartSlot {
  std::size_t firstBar = 0, lastBar = 0;  // inclusive
  int left = 0, right = 0;                // the pixels it covers, [left, right)
  int center = 0;
};

// The slots of the bars in view on `plot`, left to right.
std::vector<ChartSlot> SlotsInView(ChartRange range, const ChartRect& plot, std::size_t bars);
// The bar under pixel column `x`, held inside the file.
std::size_t BarAtX(ChartRange range, const ChartRect& plot, int x, std::size_t bars);
// The bar (a fraction) at pixel column `x`.
double BarPositionAtX(ChartRange range, const ChartRect& plot, int x);
// The pixel column of the centre of bar `bar`.
int CenterOfBar(ChartRange range, const ChartRect& plot, std::size_t bar);

struct ChartLabel {
  int at = 0;  // x of a time label, y of a price label
  std::string text;
};

// The calendar labels of the time axis, for the zoom: years, months or days, as far apart as
// `charWidth` lets them be read.
std::vector<ChartLabel> TimeLabels(const ChartMarket& market, ChartRange range, const ChartRect& plot, int charWidth);
// The price labels of the axis, about every three text lines.
std::vector<ChartLabel> PriceLabels(const PriceScale& scale, const ChartRect& plot, int charHeight);

// The date of a bar as the user reads it: YYYY-MM-DD.
std::string BarDateText(const ChartBar& bar);
