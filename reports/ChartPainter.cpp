/*
 * Paints a chart scene onto a surface and builds the text of its readout. PaintChart measures the
 * font, has ChartGeometryOf place everything, and then lets a Painter draw layer upon layer, so a
 * later call covers an earlier one. The drawing methods share one pen cache and one point buffer;
 * each method that gathers points must flush them before it ends. Market prices are held in
 * thirty-seconds and pass through PriceOf before they are scaled or shown.
 */
#include "reports/ChartPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "base/CNumbers.h"

namespace {

// The pens of one paint, made on first use and released at its end.
class InkPens {
 public:
  InkPens(TSurface& surface, ChartTheme theme) : surface_(surface), theme_(theme) {}
  // The default pen is selected first, so that none of the pens being deleted is still in use on
  // the surface.
  ~InkPens() {
    surface_.SelectPen(kDefaultPen);
    for (const auto& [key, handle] : handles_) surface_.DeletePen(handle);
  }
  // A copy would delete the same handles a second time.
  InkPens(const InkPens&) = delete;
  InkPens& operator=(const InkPens&) = delete;

  void Select(ChartInk ink, int width = 1, PenDash dash = PenDash::Solid) {
    // Ink, width and dash together make a pen; the theme is fixed for the whole paint and need not
    // be in the key.
    const auto key = std::make_tuple(ink, width, dash);
    auto found = handles_.find(key);
    if (found == handles_.end())
      found = handles_.emplace(key, surface_.CreateStyledPen(width, ChartColor(theme_, ink), dash)).first;
    surface_.SelectPen(found->second);
  }
  Color Of(ChartInk ink) const { return ChartColor(theme_, ink); }

 private:
  TSurface& surface_;
  ChartTheme theme_;
  std::map<std::tuple<ChartInk, int, PenDash>, int> handles_;
};

// Holds references to the surface, scene and geometry, so it must not outlive them. Methods that
// use Market() rely on PaintChart having checked that there is one.
struct Painter {
  TSurface& surface;
  const ChartScene& scene;
  const ChartGeometry& geometry;
  InkPens pens;
  TextMetrics font;
  std::vector<SurfacePoint> points;  // reused by every line

  const ChartMarket& Market() const { return *scene.market; }
  // Null covers three cases alike: no history at all, a bar beyond the history given, and a day
  // that was left out.
  const ChartDay* DayOf(std::size_t bar) const {
    if (scene.days == nullptr || bar >= scene.days->size()) return nullptr;
    const ChartDay& day = (*scene.days)[bar];
    return day.known ? &day : nullptr;
  }
  // Takes a price in the user's units, not thirty-seconds. Floor rounds the same way on both sides
  // of zero, where a plain cast would turn -0.5 into 0 rather than -1.
  int PriceY(double price) const {
    return static_cast<int>(std::floor(geometry.prices.ToY(price, geometry.layout.prices)));
  }

  void Line(int x0, int y0, int x1, int y1) {
    surface.MoveTo(x0, y0);
    surface.LineTo(x1, y1);
  }
  void Text(int x, int y, const std::string& text, ChartInk ink = ChartInk::Text) {
    surface.SetTextColor(pens.Of(ink));
    surface.TextOut(x, y, text);
  }
  void Clip(const ChartRect& rect) { surface.SetClip(rect.x, rect.y, rect.width, rect.height); }
  void Frame(const ChartRect& rect) {
    pens.Select(ChartInk::Frame);
    // The last pixel inside is one less than Right() and Bottom(), and the first corner is
    // repeated to close the outline.
    const SurfacePoint corners[] = {{rect.x, rect.y},
                                    {rect.Right() - 1, rect.y},
                                    {rect.Right() - 1, rect.Bottom() - 1},
                                    {rect.x, rect.Bottom() - 1},
                                    {rect.x, rect.y}};
    surface.Polyline(corners, std::size(corners));
  }
  // The polyline gathered so far, then a new one.
  void Flush() {
    // Two gaps in a row bring an empty buffer here, and a lone day between gaps brings a single
    // point.
    surface.Polyline(points.data(), points.size());
    points.clear();
  }

  void Grid();
  void InSample();
  void Bars();
  void Candle(const ChartSlot& slot, float open, float high, float low, float close);
  void Series(ChartSeries series, const ChartRect& rect, const std::function<double(float)>& toY);
  void Stop();
  void Compare();
  void Verdicts();
  PriceScale PaneScale(const ChartPaneInfo& info, int group) const;
  void Pane(ChartPane pane, const ChartRect& rect);
  void Axes();
  void Title();
  void Crosshair();
};

// The aggregated prices of a slot: the first open, the highest high, the lowest low, the last close.
void SlotPrices(const ChartMarket& market, const ChartSlot& slot, float& open, float& high, float& low, float& close) {
  open = market.bars[slot.firstBar].open;
  close = market.bars[slot.lastBar].close;
  high = market.bars[slot.firstBar].high;
  low = market.bars[slot.firstBar].low;
  // Both ends of the slot are included. Bars of 10, 12, 9, 11 and 11, 15, 10, 14 (open, high, low,
  // close) give 10, 15, 9, 14.
  for (std::size_t i = slot.firstBar + 1; i <= slot.lastBar; ++i) {
    high = std::max(high, market.bars[i].high);
    low = std::min(low, market.bars[i].low);
  }
}

void Painter::Grid() {
  const ChartRect plots = geometry.layout.Plots();
  pens.Select(ChartInk::Grid);
  // Time lines cross all the plots, while the price lines below stay within the price plot, whose
  // scale they belong to.
  for (const ChartLabel& label : geometry.timeLabels) Line(label.at, plots.y, label.at, plots.Bottom());
  const ChartRect& prices = geometry.layout.prices;
  for (const ChartLabel& label : geometry.priceLabels) Line(prices.x, label.at, prices.Right(), label.at);
}

void Painter::InSample() {
  if (!scene.inSample || !scene.hasNetwork) return;
  // The strip is drawn where neural values are shown: on the price plot for the overlay, in the
  // neural pane, or on both.
  const bool overlay = scene.options.overlays[static_cast<std::size_t>(ChartOverlay::Neural)];
  std::optional<ChartRect> pane;
  for (const auto& [shown, rect] : geometry.layout.panes)
    if (shown == ChartPane::Neural) pane = rect;
  if (!overlay && !pane) return;
  // A strip along the top of the plots that show neural values, under the days the network
  // was trained on, and its name.
  const ChartRect& prices = geometry.layout.prices;
  // The strip runs between bar centres and is cut to the plot. The added 1 includes the last
  // centre's pixel, so a range of one bar at x 100 covers 100 to 101 and still shows; a range
  // wholly out of view ends at the next test.
  const int left = std::max(prices.x, CenterOfBar(scene.range, prices, scene.inSample->first));
  const int right = std::min(prices.Right(), CenterOfBar(scene.range, prices, scene.inSample->second) + 1);
  if (right <= left) return;
  // A quarter of the text height but at least 3 pixels: a font 16 high gives 4, one 10 high gives
  // 3.
  const int strip = std::max(3, font.tmHeight / 4);
  surface.SetTextBackground(Color{0, 0, 0, 0});
  const ChartRect* marked[] = {overlay ? &prices : nullptr, pane ? &*pane : nullptr};
  for (const ChartRect* rect : marked) {
    if (rect == nullptr) continue;
    surface.FillRect(left, rect->y + 1, right - left, strip, pens.Of(ChartInk::InSample));
    // In the neural pane the label starts to the right of the pane's title, which Pane writes in
    // the same corner.
    const int label = rect == &prices ? left + 4 : std::max(left + 4, rect->x + surface.TextWidth("Neural index") + 24);
    const char* text = scene.inSampleRecorded ? "in sample" : "in sample: no training record, every day";
    // The label is dropped when the strip is too short to hold it.
    if (label + surface.TextWidth(text) < right) Text(label, rect->y + strip + 2, text, ChartInk::Frame);
  }
}

void Painter::Candle(const ChartSlot& slot, float open, float high, float low, float close) {
  // An unchanged day, with close equal to open, counts as rising.
  const bool rising = close >= open;
  const ChartInk ink = rising ? ChartInk::Rising : ChartInk::Falling;
  const int x = slot.center;
  const int yHigh = PriceY(PriceOf(high)), yLow = PriceY(PriceOf(low));
  const int yOpen = PriceY(PriceOf(open)), yClose = PriceY(PriceOf(close));
  const int width = slot.right - slot.left;
  pens.Select(ink);
  if (scene.options.style == ChartStyle::Ohlc) {
    const int tick = std::max(1, width / 3);
    // A line stops one pixel short of its end point, hence the 1 added to reach the low itself.
    Line(x, yHigh, x, yLow + 1);
    Line(x - tick, yOpen, x, yOpen);
    Line(x + 1, yClose, x + 1 + tick, yClose);
    return;
  }
  // Two thirds of the slot, odd so that the wick is centred; a narrow slot keeps a pixel of gap.
  const int body = width <= 5 ? width - 1 : width * 2 / 3 - ((width * 2 / 3) % 2 == 0 ? 1 : 0);
  // Screen y grows downwards, so the higher price has the smaller y and gives the top.
  const int top = std::min(yOpen, yClose), bottom = std::max(yOpen, yClose);
  // A slot 3 pixels wide leaves a body of 2 and ends here; one 4 wide leaves 3. A slot 9 wide
  // gives 6, made odd as 5.
  if (body < 3) {
    // A candle too narrow for a body: its range as a column of pixels, what a line from the
    // high to the low covers, filled at a fraction of a line's cost on a scaled screen.
    surface.FillRect(x, yHigh, 1, yLow + 1 - yHigh, pens.Of(ink));
    return;
  }
  // A body of 5 covers x - 2 to x + 2, with the wick in the middle.
  const int left = x - body / 2;
  // The wicks, where they are longer than the body.
  if (yHigh < top) Line(x, yHigh, x, top);
  // The upper wick ends above the body and this one starts below it, so neither shows through a
  // hollow candle.
  if (bottom < yLow) Line(x, bottom + 1, x, yLow + 1);
  if (rising) {
    // Hollow: the body's outline, so that it differs from a falling one without its colour.
    const SurfacePoint outline[] = {
        {left, top}, {left + body - 1, top}, {left + body - 1, bottom}, {left, bottom}, {left, top}};
    surface.Polyline(outline, std::size(outline));
  } else {
    // The added 1 counts both edge rows, so a body whose open and close share a pixel is still one
    // row high.
    surface.FillRect(left, top, body, bottom - top + 1, pens.Of(ink));
  }
}

void Painter::Bars() {
  const ChartRect& prices = geometry.layout.prices;
  Clip(prices);
  if (scene.options.style == ChartStyle::Line) {
    pens.Select(ChartInk::CloseLine, 2);
    // When a slot holds several bars, the line takes the close of its last bar.
    for (const ChartSlot& slot : geometry.barSlots)
      points.push_back({slot.center, PriceY(PriceOf(Market().bars[slot.lastBar].close))});
    Flush();
  } else {
    float open, high, low, close;
    for (const ChartSlot& slot : geometry.barSlots) {
      SlotPrices(Market(), slot, open, high, low, close);
      Candle(slot, open, high, low, close);
    }
  }
  surface.ClearClip();
}

// `toY` turns a stored value into a y position, so the caller decides about units: the price
// overlays convert from thirty-seconds in it, the panes do not.
void Painter::Series(ChartSeries series, const ChartRect& rect, const std::function<double(float)>& toY) {
  const std::size_t index = static_cast<std::size_t>(series);
  pens.Select(InfoOf(series).ink);
  Clip(rect);
  for (const ChartSlot& slot : geometry.barSlots) {
    // A slot of several bars is represented by its last day; if that day has no value the line
    // breaks, even when earlier days in the slot have one.
    const ChartDay* day = DayOf(slot.lastBar);
    if (day == nullptr || !std::isfinite(day->values[index])) {
      Flush();  // a day without a value is a gap
      continue;
    }
    points.push_back({slot.center, static_cast<int>(std::floor(toY(day->values[index])))});
  }
  Flush();
  surface.ClearClip();
}

void Painter::Stop() {
  const std::size_t index = static_cast<std::size_t>(ChartSeries::Stop);
  pens.Select(ChartInk::Stop);
  Clip(geometry.layout.prices);
  for (const ChartSlot& slot : geometry.barSlots) {
    const ChartDay* day = DayOf(slot.lastBar);
    if (day == nullptr || !std::isfinite(day->values[index])) {
      Flush();
      continue;
    }
    // A step: the day's level held across its slot.
    const int y = PriceY(PriceOf(day->values[index]));
    // With slots 10 to 20 and 20 to 30 on one level, the second just moves the end point from 20
    // to 30. On a new level two points are added at the same x as the last end, and the polyline
    // joins them with an upright step.
    if (!points.empty() && points.back().y == y && points.back().x == slot.left) {
      points.back().x = slot.right;  // the level held on: one segment
      continue;
    }
    points.push_back({slot.left, y});
    points.push_back({slot.right, y});
  }
  Flush();
  surface.ClearClip();
}

void Painter::Compare() {
  if (scene.compare == nullptr || geometry.barSlots.empty()) return;
  const ChartMarket& other = *scene.compare;
  // Both lines start from the first day in view that both markets hold.
  double base = 0, ownBase = 0;
  pens.Select(ChartInk::Compare, 2);
  Clip(geometry.layout.prices);
  for (const ChartSlot& slot : geometry.barSlots) {
    const ChartBar& bar = Market().bars[slot.lastBar];
    // The days are matched by full date, not by position, since the two files may hold different
    // days.
    const std::size_t match = FindBarOfDate(other, bar.fullDate);
    if (match == other.bars.size()) {
      // A day missing from the other market breaks the line but keeps the base, so the line
      // resumes on the same scale.
      Flush();
      continue;
    }
    // Zero means that no base is set yet. A first common close of zero cannot serve as a divisor,
    // so the next common day is tried.
    if (base == 0) {
      base = other.bars[match].close;
      ownBase = bar.close;
      if (base == 0) continue;
    }
    // The other market's change is applied to this market's own price. If the base is 3200, the
    // own close 1600 (50.00) and the other close now 3520, the change is 1.1 and the point lies at
    // 55.00.
    const double change = other.bars[match].close / base;
    points.push_back({slot.center, PriceY(PriceOf(static_cast<float>(ownBase)) * change)});
  }
  Flush();
  surface.ClearClip();
}

ChartInk TrendInk(ChartTrend trend) {
  switch (trend) {
    case ChartTrend::Up:
      return ChartInk::TrendUp;
    case ChartTrend::Down:
      return ChartInk::TrendDown;
    // None would land here too, but Verdicts draws no rectangle for it and so does not ask.
    default:
      return ChartInk::TrendSideways;
  }
}

void Painter::Verdicts() {
  const ChartRect& band = geometry.layout.verdicts;
  if (band.width <= 0 || band.height <= 0) return;
  // Runs of one trend are one rectangle each.
  int runLeft = 0;
  ChartTrend runTrend = ChartTrend::None;
  // Draws the run that ends at `right`. At the first change of trend no run is open yet, the trend
  // being None, and nothing is drawn.
  const auto close = [&](int right) {
    if (runTrend != ChartTrend::None && right > runLeft)
      surface.FillRect(runLeft, band.y, right - runLeft, band.height, pens.Of(TrendInk(runTrend)));
  };
  for (const ChartSlot& slot : geometry.barSlots) {
    const ChartDay* day = DayOf(slot.lastBar);
    // An unknown day ends the run and leaves a gap in the band.
    const ChartTrend trend = day ? day->trend : ChartTrend::None;
    if (trend == runTrend) continue;
    close(std::max(slot.left, band.x));
    // Up, Up, Down in slots 0 to 10, 10 to 20 and 20 to 30 gives one rectangle from 0 to 20 and
    // one from 20 to 30.
    runTrend = trend;
    runLeft = std::max(slot.left, band.x);
  }
  // The loop draws a run when the next one begins, so the last run has to be closed here.
  close(std::min(geometry.barSlots.empty() ? band.x : geometry.barSlots.back().right, band.Right()));
}

PriceScale Painter::PaneScale(const ChartPaneInfo& info, int group) const {
  // Fits the values in view of the group's series, and the group 0 reference levels.
  double low = INFINITY, high = -INFINITY;
  if (group == 0)
    for (const auto& level : info.levels)
      if (level) low = std::min(low, *level), high = std::max(high, *level);
  for (std::size_t s = 0; s < info.series.size(); ++s) {
    if (!info.series[s] || info.scaleGroup[s] != group) continue;
    const std::size_t index = static_cast<std::size_t>(*info.series[s]);
    for (const ChartSlot& slot : geometry.barSlots)
      if (const ChartDay* day = DayOf(slot.lastBar); day && std::isfinite(day->values[index]))
        low = std::min(low, double(day->values[index])), high = std::max(high, double(day->values[index]));
  }
  // Handles a range without height, which could not be scaled. No values at all gives 0 to 1, and
  // a single value of 50 gives 49 to 51.
  if (!(high > low)) low = std::isfinite(low) ? low - 1 : 0, high = std::isfinite(high) ? high + 1 : 1;
  // Six percent is added at each end, so 0 to 100 becomes -6 to 106 and lines at the extremes stay
  // off the frame.
  const double margin = (high - low) * 0.06;
  return PriceScale{low - margin, high + margin, false};
}

void Painter::Pane(ChartPane pane, const ChartRect& rect) {
  const ChartPaneInfo& info = InfoOf(pane);
  // Group 0 sets the scale for the reference levels and for the figures beside the pane.
  const PriceScale labelled = PaneScale(info, 0);
  pens.Select(ChartInk::Level, 1, PenDash::Dashed);
  for (const auto& level : info.levels)
    if (level) {
      const int y = static_cast<int>(std::floor(labelled.ToY(*level, rect)));
      Line(rect.x, y, rect.Right(), y);
    }
  for (std::size_t s = 0; s < info.series.size(); ++s) {
    if (!info.series[s]) continue;
    // A series of another group is fitted to the pane by itself, so its height cannot be read off
    // the pane's figures.
    const PriceScale scale = info.scaleGroup[s] == 0 ? labelled : PaneScale(info, info.scaleGroup[s]);
    // The lambda refers to this turn's `scale`, which is sound because Series uses it before
    // returning and does not keep it.
    Series(*info.series[s], rect, [&](float value) { return scale.ToY(value, rect); });
  }
  // Drawn after the series, so that the lines do not cover the border.
  Frame(rect);
  surface.SetTextBackground(Color{0, 0, 0, 0});
  std::string title = info.title;
  if (pane == ChartPane::Neural && !scene.hasNetwork) title += "  (no network)";
  Text(rect.x + 4, rect.y + 2, title);
  const int labelX = rect.Right() + 4;
  // These are the ends of the scale with its margin, not the extremes of the data.
  Text(labelX, rect.y, FormatC("%.4g", labelled.high));
  Text(labelX, rect.Bottom() - font.tmHeight, FormatC("%.4g", labelled.low));
}

void Painter::Axes() {
  const ChartLayout& layout = geometry.layout;
  Frame(layout.prices);
  // Axis text is written on the chart's background colour, unlike the titles, which use a fully
  // transparent one.
  surface.SetTextBackground(pens.Of(ChartInk::Background));
  for (const ChartLabel& label : geometry.priceLabels) {
    // Sets the pen before the tick is drawn; the cache makes asking again in each turn cheap.
    pens.Select(ChartInk::Frame);
    Line(layout.prices.Right(), label.at, layout.prices.Right() + 4, label.at);
    Text(layout.prices.Right() + 6, label.at - font.tmHeight / 2, label.text);
  }
  const ChartRect plots = layout.Plots();
  for (const ChartLabel& label : geometry.timeLabels) {
    pens.Select(ChartInk::Frame);
    Line(label.at, plots.Bottom(), label.at, plots.Bottom() + 4);
    Text(label.at + 2, layout.timeAxis.y + 4, label.text);
  }
}

void Painter::Title() {
  surface.SetTextBackground(Color{0, 0, 0, 0});
  std::string title = Market().name;
  if (!Market().bars.empty())
    title += "  " + BarDateText(Market().bars.front()) + " to " + BarDateText(Market().bars.back());
  if (geometry.prices.log) title += "  log scale";
  if (scene.compare != nullptr) title += "  vs " + scene.compare->name + " (%)";
  Text(4, 2, title);
  // Set against the right edge by its measured width, while the title starts at the left.
  if (!scene.status.empty()) Text(geometry.layout.title.Right() - surface.TextWidth(scene.status) - 4, 2, scene.status);
}

void Painter::Crosshair() {
  if (!scene.crosshair || Market().bars.empty()) return;
  const ChartLayout& layout = geometry.layout;
  const ChartRect plots = layout.Plots();
  // A cursor outside the plots, for example over an axis, draws neither lines nor readout.
  if (!plots.Contains(scene.crosshair->x, scene.crosshair->y)) return;
  const std::size_t bar = BarAtX(scene.range, layout.prices, scene.crosshair->x, Market().bars.size());
  // The upright line snaps to the centre of the bar whose values are read out; the level line
  // follows the cursor's own y.
  const int x = CenterOfBar(scene.range, layout.prices, bar);
  const int y = scene.crosshair->y;
  pens.Select(ChartInk::Crosshair, 1, PenDash::Dashed);
  Line(x, plots.y, x, plots.Bottom());
  Line(plots.x, y, plots.Right(), y);
  surface.SetTextBackground(pens.Of(ChartInk::ReadoutBack));
  // The price at the cursor is given just on the price plot, as the panes below have scales of
  // their own.
  if (layout.prices.Contains(scene.crosshair->x, y))
    Text(layout.prices.Right() + 6, y - font.tmHeight / 2, FormatC("%.6g", geometry.prices.FromY(y, layout.prices)));
  const std::vector<std::string> lines = ChartReadout(scene, bar);
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, surface.TextWidth(line));
  // The readout keeps to the side away from the cursor.
  const int boxWidth = width + 12, boxHeight = static_cast<int>(lines.size()) * font.tmHeight + 8;
  // The box is sized from its text: five lines of a font 16 high make it 5 * 16 + 8 = 88 high. A
  // cursor in the left half of the plot sends it to the right edge, otherwise it goes to the left.
  const int boxX = scene.crosshair->x < layout.prices.x + layout.prices.width / 2 ? layout.prices.Right() - boxWidth - 4
                                                                                  : layout.prices.x + 4;
  const int boxY = layout.prices.y + 4;
  // Filled before the lines are written, which then need no background of their own.
  surface.FillRect(boxX, boxY, boxWidth, boxHeight, pens.Of(ChartInk::ReadoutBack));
  surface.SetTextBackground(Color{0, 0, 0, 0});
  for (std::size_t i = 0; i < lines.size(); ++i)
    Text(boxX + 6, boxY + 4 + static_cast<int>(i) * font.tmHeight, lines[i]);
}

}  // namespace

// The layout comes first because the other parts are measured against its price plot. Without a
// market the layout is all that is set.
ChartGeometry ChartGeometryOf(const ChartScene& scene, int width, int height, int charWidth, int charHeight) {
  ChartGeometry geometry;
  geometry.layout = LayoutChart(width, height, scene.options, charWidth, charHeight);
  if (scene.market == nullptr) return geometry;
  // A price range given by the scene wins over one fitted to the bars in view.
  geometry.prices = scene.prices ? *scene.prices : FitPrices(*scene.market, scene.range, scene.options.logScale);
  geometry.barSlots = SlotsInView(scene.range, geometry.layout.prices, scene.market->bars.size());
  geometry.timeLabels = TimeLabels(*scene.market, scene.range, geometry.layout.prices, charWidth);
  geometry.priceLabels = PriceLabels(geometry.prices, geometry.layout.prices, charHeight);
  return geometry;
}

ChartGeometry PaintChart(TSurface& surface, const ChartScene& scene) {
  const TextMetrics font = surface.SelectFixedFont();
  const ChartGeometry geometry =
      ChartGeometryOf(scene, surface.Width(), surface.Height(), font.tmAveCharWidth, font.tmHeight);
  // The pen cache is built in place inside the painter, as it cannot be copied; its pens are
  // released when the painter goes, on the early return as well.
  Painter painter{surface, scene, geometry, InkPens(surface, scene.theme), font, {}};
  // With nothing to draw, the caller still gets the geometry.
  if (scene.market == nullptr || scene.market->bars.empty()) return geometry;
  painter.Grid();
  painter.InSample();
  painter.Bars();
  const auto priceY = [&](float value) { return geometry.prices.ToY(PriceOf(value), geometry.layout.prices); };
  for (std::size_t o = 0; o < kChartOverlayCount; ++o) {
    // Overlays are drawn in the order of their enum, so a later one lies over an earlier one. The
    // stop has its own method because it is drawn as steps rather than from centre to centre.
    if (!scene.options.overlays[o]) continue;
    const ChartSeries series = InfoOf(static_cast<ChartOverlay>(o)).series;
    if (series == ChartSeries::Stop)
      painter.Stop();
    else
      painter.Series(series, geometry.layout.prices, priceY);
  }
  painter.Compare();
  painter.Verdicts();
  for (const auto& [pane, rect] : geometry.layout.panes) painter.Pane(pane, rect);
  painter.Axes();
  painter.Title();
  // Comes last, so that the readout box covers the finished chart.
  painter.Crosshair();
  return geometry;
}

namespace {

// Six significant digits, so 103.40625 reads as 103.406.
std::string Value(double value) { return FormatC("%.6g", value); }

// The series that the scene shows, in the table's order.
std::vector<ChartSeries> SeriesShown(const ChartScene& scene) {
  // One flag per series lists a series once even if an overlay and a pane both show it, and fixes
  // the order whatever the order of the panes.
  std::vector<bool> shown(kChartSeriesCount, false);
  for (std::size_t o = 0; o < kChartOverlayCount; ++o)
    if (scene.options.overlays[o]) shown[static_cast<std::size_t>(InfoOf(static_cast<ChartOverlay>(o)).series)] = true;
  for (const ChartPane pane : scene.options.panes)
    for (const auto& series : InfoOf(pane).series)
      if (series) shown[static_cast<std::size_t>(*series)] = true;
  std::vector<ChartSeries> list;
  for (std::size_t s = 0; s < kChartSeriesCount; ++s)
    if (shown[s]) list.push_back(static_cast<ChartSeries>(s));
  return list;
}

}  // namespace

std::vector<std::string> ChartReadout(const ChartScene& scene, std::size_t bar) {
  std::vector<std::string> lines;
  // A bar out of range gives no lines at all.
  if (scene.market == nullptr || bar >= scene.market->bars.size()) return lines;
  const ChartBar& day = scene.market->bars[bar];
  lines.push_back(BarDateText(day));
  lines.push_back("O " + Value(PriceOf(day.open)) + "  H " + Value(PriceOf(day.high)) + "  L " +
                  Value(PriceOf(day.low)) + "  C " + Value(PriceOf(day.close)));
  if (bar > 0) {
    // The change between the closes as shown, so that it reads as their difference.
    const double previous = std::strtod(Value(PriceOf(scene.market->bars[bar - 1].close)).c_str(), nullptr);
    // Closes of 103.40625 and 103.34375 are shown as 103.406 and 103.344, so the change reads
    // +0.062 and not +0.0625.
    const double change = std::strtod(Value(PriceOf(day.close)).c_str(), nullptr) - previous;
    // The percentage is left out after a previous close of zero, which cannot be divided by.
    lines.push_back("Change " + FormatC("%+.6g", change) +
                    (previous != 0 ? FormatC(" (%+.2f%%)", change / previous * 100.0) : std::string()));
  } else {
    lines.push_back("Change -");
  }
  const ChartDay* values =
      scene.days && bar < scene.days->size() && (*scene.days)[bar].known ? &(*scene.days)[bar] : nullptr;
  for (const ChartSeries series : SeriesShown(scene)) {
    const ChartSeriesInfo& info = InfoOf(series);
    // NaN stands for a day without values, so missing days and missing single values both come out
    // as "-" below. Price series are converted from thirty-seconds there, indicators are shown as
    // they are.
    const float value = values ? values->values[static_cast<std::size_t>(series)] : NAN;
    lines.push_back(std::string(info.label) + " " +
                    (std::isfinite(value) ? Value(info.price ? PriceOf(value) : value) : std::string("-")));
  }
  if (scene.options.verdicts) {
    // A known day whose report was refused has an empty trend text and gets the single dash line,
    // like an unknown day.
    if (values && !values->trendText.empty()) {
      lines.push_back("General Trend: " + values->trendText);
      lines.push_back(values->thirdLabel + " " + values->third);
      lines.push_back("Short-term Outlook: " + values->outlook);
      lines.push_back("Trailing Stop Loss: " + values->stopLoss);
    } else {
      lines.push_back("General Trend: -");
    }
  }
  if (scene.compare != nullptr) {
    // Looked up by date, as for the comparison line. The close shown is the other market's own
    // price, not the rescaled one that is drawn.
    const std::size_t match = FindBarOfDate(*scene.compare, day.fullDate);
    lines.push_back(
        scene.compare->name + " " +
        (match < scene.compare->bars.size() ? Value(PriceOf(scene.compare->bars[match].close)) : std::string("-")));
  }
  return lines;
}
