/*
 * Converts between bars, prices and pixels for the chart, holding no state of its own. A
 * ChartRange counts bars in fractions, and the functions that change one end in ClampRange, which
 * keeps it inside the history. LayoutChart cuts the surface into rectangles; the range then maps
 * bars to x within them, and a PriceScale maps prices to y. Slots and axis labels are worked out
 * from those mappings, so they line up with each other.
 */
#include "reports/ChartView.h"

#include <algorithm>
#include <cmath>

#include "base/CNumbers.h"

// The count is settled first because the limit of `first` depends on it: with 1000 bars and a
// count that stays 200, a `first` of 900 becomes 800. A count that is not finite becomes the whole
// history. No bars give {0, 0}.
ChartRange ClampRange(ChartRange range, std::size_t bars) {
  const double total = static_cast<double>(bars);
  // A history shorter than the smallest view lowers the minimum, which keeps the clamp's lower
  // bound from passing its upper one.
  const double fewest = std::min(kFewestBarsInView, total);
  range.count = std::clamp(std::isfinite(range.count) ? range.count : total, fewest, total);
  range.first = std::clamp(std::isfinite(range.first) ? range.first : 0.0, 0.0, total - range.count);
  return range;
}

// Keeps the bar position `anchor` at the same fraction of the view. With first 100, count 200,
// anchor 150 and factor 0.5, the count becomes 100 and first 150 - 50 * 100 / 200 = 125: the
// anchor stays a quarter of the way in.
ChartRange ZoomAround(ChartRange range, double anchor, double factor, std::size_t bars) {
  const ChartRange before = ClampRange(range, bars);
  ChartRange after = before;
  after.count = before.count * factor;
  // Clamped before `first` is worked out, so that the count really reached is used; otherwise
  // zooming on at a limit would slide the view sideways.
  after = ClampRange(after, bars);
  if (before.count > 0) after.first = anchor - (anchor - before.first) * after.count / before.count;
  return ClampRange(after, bars);
}

ChartRange Pan(ChartRange range, double bars, std::size_t total) {
  range.first += bars;
  return ClampRange(range, total);
}

ChartRange WholeHistory(std::size_t bars) { return ClampRange({0, static_cast<double>(bars)}, bars); }

ChartRange LatestBars(ChartRange range, std::size_t bars) {
  // One past the last bar is deliberately too far: the clamp pulls it back to the total less the
  // count.
  range.first = static_cast<double>(bars);
  return ClampRange(range, bars);
}

ChartRange LastYear(const ChartMarket& market) {
  const std::size_t bars = market.bars.size();
  if (bars == 0) return {};
  // Dates are numbers of the form yyyymmdd, so 20240315 becomes 20230315. A result that is no real
  // day, such as 20230229, still compares in the right order. The bar dated exactly a year before
  // is left out.
  const long yearBefore = market.bars.back().fullDate - 10000;
  std::size_t first = bars;
  while (first > 0 && market.bars[first - 1].fullDate > yearBefore) --first;
  return ClampRange({static_cast<double>(first), static_cast<double>(bars - first)}, bars);
}

// Both dates are inclusive, and the bars must be in ascending date order, as each scan stops at
// the first bar that fails its test.
std::optional<ChartRange> RangeOfDates(const ChartMarket& market, long from, long to) {
  std::size_t first = 0;
  while (first < market.bars.size() && market.bars[first].fullDate < from) ++first;
  std::size_t end = first;
  while (end < market.bars.size() && market.bars[end].fullDate <= to) ++end;
  if (end == first) return std::nullopt;
  // A range shorter than a view can be widens to the latest bars that make one.
  ChartRange range{static_cast<double>(first), static_cast<double>(end - first)};
  // This can go below zero near the start of the history; ClampRange then raises it to 0 and
  // widens the count.
  if (range.count < kFewestBarsInView) range.first = static_cast<double>(end) - kFewestBarsInView;
  return ClampRange(range, market.bars.size());
}

ChartRect ChartLayout::Plots() const {
  int bottom = verdicts.height > 0 ? verdicts.Bottom() : prices.Bottom();
  if (!panes.empty()) bottom = panes.back().second.Bottom();
  return {prices.x, prices.y, prices.width, bottom - prices.y};
}

ChartLayout LayoutChart(int width, int height, const ChartOptions& options, int charWidth, int charHeight) {
  ChartLayout layout;
  const int axisWidth = 10 * charWidth + 8;
  // The price axis takes ten characters and 8 pixels, and the left margin 4: at width 800 and
  // characters 8 wide the plot gets 800 - 88 - 4 = 708.
  const int plotWidth = std::max(1, width - axisWidth - 4);
  layout.title = {0, 0, width, charHeight + 4};
  layout.timeAxis = {4, std::max(layout.title.Bottom(), height - charHeight - 6), plotWidth, charHeight + 6};
  const int bandHeight = options.verdicts ? std::max(6, charHeight / 2) : 0;
  const int gap = 4;
  const int top = layout.title.Bottom();
  int room = layout.timeAxis.y - top - bandHeight;
  // The prices weigh 1.0 and each pane its own share. With a room of 400 and two panes of 0.5 the
  // sum is 2, giving the prices 200 and each pane 100.
  double shares = 1.0;
  for (const ChartPane pane : options.panes) shares += options.paneShares[static_cast<std::size_t>(pane)];
  room -= gap * static_cast<int>(options.panes.size());
  // On a surface too small for its parts the room would be zero or negative; heights are held to
  // at least one pixel.
  room = std::max(room, 1);
  const int priceHeight = std::max(1, static_cast<int>(room / shares));
  layout.prices = {4, top, plotWidth, priceHeight};
  layout.verdicts = {4, layout.prices.Bottom(), options.verdicts ? plotWidth : 0, bandHeight};
  int y = layout.prices.Bottom() + bandHeight;
  for (std::size_t i = 0; i < options.panes.size(); ++i) {
    const ChartPane pane = options.panes[i];
    y += gap;
    // The last pane takes what is left down to the time axis, which absorbs the pixels lost by
    // cutting the other heights to whole numbers.
    const bool last = i + 1 == options.panes.size();
    const int paneHeight =
        last ? std::max(1, layout.timeAxis.y - y)
             : std::max(1, static_cast<int>(room * options.paneShares[static_cast<std::size_t>(pane)] / shares));
    layout.panes.push_back({pane, {4, y, plotWidth, paneHeight}});
    y += paneHeight;
  }
  layout.priceAxis = {layout.prices.Right(), top, width - layout.prices.Right(), layout.timeAxis.y - top};
  return layout;
}

namespace {

// Arithmetic on a scale is done on these values, where equal steps are equal distances on screen;
// on a log scale those are equal ratios of price.
double Scaled(double price, bool log) { return log ? std::log(price) : price; }
double Unscaled(double value, bool log) { return log ? std::exp(value) : value; }

}  // namespace

// The high lies at the top of `rect`, as y grows downwards. The scale's high must differ from its
// low, or this divides by zero.
double PriceScale::ToY(double price, const ChartRect& rect) const {
  const double top = Scaled(high, log), bottom = Scaled(low, log);
  // A price of zero or less has no logarithm, so it is put a whole plot height below the bottom
  // edge, out of sight.
  const double value = log ? (price > 0 ? std::log(price) : bottom - (top - bottom)) : price;
  return rect.y + (top - value) / (top - bottom) * rect.height;
}

double PriceScale::FromY(double y, const ChartRect& rect) const {
  const double top = Scaled(high, log), bottom = Scaled(low, log);
  return Unscaled(top - (y - rect.y) / rect.height * (top - bottom), log);
}

// Fits the lows and highs of the bars in view, partly visible ones included. Without bars the
// default scale comes back.
PriceScale FitPrices(const ChartMarket& market, ChartRange range, bool log) {
  PriceScale scale;
  const std::size_t bars = market.bars.size();
  if (bars == 0) return scale;
  const std::size_t first = std::min(bars - 1, static_cast<std::size_t>(std::max(0.0, std::floor(range.first))));
  const std::size_t end =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(range.first + range.count)), first + 1, bars);
  double low = PriceOf(market.bars[first].low), high = PriceOf(market.bars[first].high);
  for (std::size_t i = first; i < end; ++i) {
    low = std::min(low, PriceOf(market.bars[i].low));
    high = std::max(high, PriceOf(market.bars[i].high));
  }
  scale.log = log && low > 0;
  // Flat prices would give a scale of no height. They are widened by 1% or at least 0.01 each way,
  // so 100 becomes 99 to 101; a tiny price can thereby reach zero, hence the second test of the
  // log scale.
  if (!(high > low)) {
    const double half = std::max(std::fabs(high) * 0.01, 0.01);
    low -= half;
    high += half;
    if (scale.log && low <= 0) scale.log = false;
  }
  const double a = Scaled(low, scale.log), b = Scaled(high, scale.log);
  // Five percent on each side, taken on the scaled values so that both margins look alike on a log
  // scale too. On a linear one, 100 to 200 becomes 95 to 205.
  const double margin = (b - a) * 0.05;
  scale.low = Unscaled(a - margin, scale.log);
  scale.high = Unscaled(b + margin, scale.log);
  return scale;
}

PriceScale StretchPrices(PriceScale scale, int dy, int height) {
  const double a = Scaled(scale.low, scale.log), b = Scaled(scale.high, scale.log);
  // The exponential keeps the factor positive and lets an equal drag back undo it. A positive `dy`
  // of half the height multiplies the span by e, about 2.72, around its unmoved middle.
  const double factor = std::exp(static_cast<double>(dy) / std::max(height, 1) * 2.0);
  const double middle = (a + b) / 2, half = (b - a) / 2 * factor;
  scale.low = Unscaled(middle - half, scale.log);
  scale.high = Unscaled(middle + half, scale.log);
  return scale;
}

double BarPositionAtX(ChartRange range, const ChartRect& plot, int x) {
  // The half pixel takes the position at the middle of the column rather than at its left edge.
  return range.first + (x - plot.x + 0.5) * range.count / std::max(plot.width, 1);
}

// Clamped to the history, not to the view: an x outside the plot can give a bar that is out of
// sight. The 0 for no bars is not a valid index.
std::size_t BarAtX(ChartRange range, const ChartRect& plot, int x, std::size_t bars) {
  if (bars == 0) return 0;
  const double at = std::floor(BarPositionAtX(range, plot, x));
  return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(bars - 1)));
}

namespace {

// One bar's right edge is the next one's left, rounded alike, so neighbouring slots neither
// overlap nor leave a gap.
int XOfBarEdge(ChartRange range, const ChartRect& plot, double bar) {
  return plot.x + static_cast<int>(std::floor((bar - range.first) * plot.width / range.count + 0.5));
}

}  // namespace

int CenterOfBar(ChartRange range, const ChartRect& plot, std::size_t bar) {
  return plot.x +
         static_cast<int>(std::floor((static_cast<double>(bar) + 0.5 - range.first) * plot.width / range.count));
}

std::vector<ChartSlot> SlotsInView(ChartRange range, const ChartRect& plot, std::size_t bars) {
  std::vector<ChartSlot> slots;
  if (bars == 0 || plot.width <= 0 || !(range.count > 0)) return slots;
  const std::size_t first = static_cast<std::size_t>(std::clamp(std::floor(range.first), 0.0, double(bars - 1)));
  const std::size_t end =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(range.first + range.count)), first + 1, bars);
  // With at least one pixel a bar, each bar gets its own slot; otherwise bars are gathered by
  // column.
  if (range.count <= plot.width) {
    slots.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
      ChartSlot slot{i, i, XOfBarEdge(range, plot, double(i)), XOfBarEdge(range, plot, double(i + 1)), 0};
      slot.center = CenterOfBar(range, plot, i);
      slots.push_back(slot);
    }
    return slots;
  }
  // More bars than columns: each column takes the bars whose left edge falls in it.
  slots.reserve(static_cast<std::size_t>(plot.width));
  // With 1000 bars from bar 0 on 400 columns this is 2.5: column 0 takes bars 0 to 2, column 1
  // bars 3 and 4, column 2 bars 5 to 7. `next` carries on where the column before stopped, so no
  // bar is skipped or taken twice.
  const double perColumn = range.count / plot.width;
  std::size_t next = first;
  for (int column = 0; column < plot.width && next < end; ++column) {
    const double upTo = range.first + (column + 1) * perColumn;
    std::size_t last = next;
    while (last + 1 < end && static_cast<double>(last + 1) < upTo) ++last;
    const int x = plot.x + column;
    slots.push_back({next, last, x, x + 1, x});
    next = last + 1;
  }
  return slots;
}

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : "?"; }

enum class TimeUnit { Day, Month, Year };

struct TimeStep {
  TimeUnit unit;
  int step;
  double bars;  // trading days between two labels, about
};

// Must stay in ascending order of bars, as TimeLabels takes the first step that is wide enough.
constexpr TimeStep kTimeSteps[] = {
    {TimeUnit::Day, 1, 1},       {TimeUnit::Day, 2, 2},        {TimeUnit::Day, 5, 5},
    {TimeUnit::Day, 10, 10},     {TimeUnit::Month, 1, 21},     {TimeUnit::Month, 3, 63},
    {TimeUnit::Month, 6, 126},   {TimeUnit::Year, 1, 252},     {TimeUnit::Year, 2, 504},
    {TimeUnit::Year, 5, 1260},   {TimeUnit::Year, 10, 2520},   {TimeUnit::Year, 20, 5040},
    {TimeUnit::Year, 50, 12600}, {TimeUnit::Year, 100, 25200}, {TimeUnit::Year, 500, 126000},
};

// The label of bar i under `step`, or empty when the bar begins no labelled period. `last` is
// the bar of the label before, if any: a day label names the year or the month when either
// changed since then.
std::string LabelOf(const ChartMarket& market, std::size_t i, const TimeStep& step, const ChartBar* last) {
  const ChartBar& bar = market.bars[i];
  const ChartBar* before = i > 0 ? &market.bars[i - 1] : nullptr;
  const bool newYear = before == nullptr || before->Year() != bar.Year();
  const bool newMonth = newYear || before->Month() != bar.Month();
  switch (step.unit) {
    case TimeUnit::Year:
      return newYear && bar.Year() % step.step == 0 ? std::to_string(bar.Year()) : std::string();
    case TimeUnit::Month:
      // Months are counted from January: a step of 3 labels January, April, July and October, with
      // the year standing in for January.
      if (!newMonth || (bar.Month() - 1) % step.step != 0) return {};
      return bar.Month() == 1 ? std::to_string(bar.Year()) : MonthName(bar.Month());
    case TimeUnit::Day:
      // Counted by the bar's index in the whole history, not by its place in the view, so labels
      // stay on the same bars while panning.
      if (i % static_cast<std::size_t>(step.step) != 0) return {};
      if (last == nullptr || last->Year() != bar.Year()) return std::to_string(bar.Year());
      return last->Month() != bar.Month() ? std::string(MonthName(bar.Month())) : std::to_string(bar.Day());
  }
  return {};
}

}  // namespace

std::vector<ChartLabel> TimeLabels(const ChartMarket& market, ChartRange range, const ChartRect& plot, int charWidth) {
  std::vector<ChartLabel> labels;
  const std::size_t bars = market.bars.size();
  if (bars == 0 || plot.width <= 0) return labels;
  const double perBar = plot.width / range.count;
  // A label needs six characters of room. At 8 pixels a character that is 48; with 250 bars on 700
  // pixels a bar has 2.8, so ten days (28) are too narrow and one month (58.8) is chosen.
  const double room = 6.0 * charWidth;
  const TimeStep* chosen = &kTimeSteps[std::size(kTimeSteps) - 1];
  for (const TimeStep& step : kTimeSteps)
    if (step.bars * perBar >= room) {
      chosen = &step;
      break;
    }
  const std::size_t first = static_cast<std::size_t>(std::clamp(std::floor(range.first), 0.0, double(bars - 1)));
  const std::size_t end =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(range.first + range.count)), first + 1, bars);
  int lastRight = plot.x - 1'000'000;
  const ChartBar* last = nullptr;
  for (std::size_t i = first; i < end; ++i) {
    // Years and months begin only where the month changes: most bars are passed over here.
    if (chosen->unit != TimeUnit::Day && i > 0 && market.bars[i].fullDate / 100 == market.bars[i - 1].fullDate / 100)
      continue;
    const int x = CenterOfBar(range, plot, i);
    if (x < plot.x || x >= plot.Right()) continue;
    std::string text = LabelOf(market, i, *chosen, last);
    if (text.empty() || x < lastRight + charWidth) continue;
    // Moved on only by a label that is kept, so when one naming a new year or month is dropped for
    // want of room, the next day label names it instead.
    last = &market.bars[i];
    lastRight = x + static_cast<int>(text.size()) * charWidth;
    labels.push_back({x, std::move(text)});
  }
  return labels;
}

std::vector<ChartLabel> PriceLabels(const PriceScale& scale, const ChartRect& plot, int charHeight) {
  std::vector<ChartLabel> labels;
  if (plot.height <= 0 || !(scale.high > scale.low)) return labels;
  // About one label for every three lines of text: a plot 480 high with characters 16 high aims at
  // 10.
  const int wanted = std::max(2, plot.height / (3 * std::max(charHeight, 1)));
  std::vector<double> prices;
  // Even steps would crowd a wide log scale at its top. From 3 to 400 this gives 5, 10, 20, 50,
  // 100 and 200; a log scale spanning a ratio of 10 or less uses even steps.
  if (scale.log && scale.high / scale.low > 10) {
    // Decades and their 2 and 5 multiples.
    for (double decade = std::pow(10.0, std::floor(std::log10(scale.low))); decade <= scale.high; decade *= 10)
      for (const double m : {1.0, 2.0, 5.0})
        if (decade * m >= scale.low && decade * m <= scale.high) prices.push_back(decade * m);
  } else {
    // The raw step is rounded up to 1, 2, 5 or 10 times a power of ten. For 95 to 205 with 10
    // wanted it is 11, so the step is 20 and the labels run from 100 to 200.
    const double raw = (scale.high - scale.low) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * 10;
    for (const double m : {1.0, 2.0, 5.0})
      if (power * m >= raw) {
        step = power * m;
        break;
      }
    // Adding steps up can leave a tiny remainder where zero is meant, which would print as a
    // number with an exponent; it is set to 0.
    for (double price = std::ceil(scale.low / step) * step; price <= scale.high; price += step)
      prices.push_back(std::fabs(price) < step * 1e-9 ? 0.0 : price);
  }
  for (const double price : prices) {
    const int y = static_cast<int>(std::floor(scale.ToY(price, plot)));
    if (y < plot.y || y >= plot.Bottom()) continue;
    labels.push_back({y, FormatC("%.6g", price)});
  }
  return labels;
}

std::string BarDateText(const ChartBar& bar) { return FormatC("%04d-%02d-%02d", bar.Year(), bar.Month(), bar.Day()); }
