#pragma once
// The chart's one paint routine: it draws a scene on any surface, the widget's, a picture
// file's or the tests' recording, and only paints.
#include <optional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "reports/ChartHistory.h"
#include "reports/ChartView.h"

// Everything one paint shows.
struct ChartScene {
  const ChartMarket* market = nullptr;
  const std::vector<ChartDay>* days = nullptr;  // by bar; days not yet computed are unknown
  const ChartMarket* compare = nullptr;         // the market overlaid in percent, or null
  bool hasNetwork = false;
  // The bars inside the network's training range, inclusive; none when there is no range.
  std::optional<std::pair<std::size_t, std::size_t>> inSample;
  bool inSampleRecorded = false;  // from the network's training record, not every day
  ChartOptions options;
  ChartRange range;
  std::optional<PriceScale> prices;  // set by a drag of the price axis; fitted otherwise
  ChartTheme theme = ChartTheme::Light;
  std::optional<SurfacePoint> crosshair;
  std::string status;  // right of the title, such as the share of the days computed
};

// What the paint of a scene laid out: for the widget's hit tests and for the tests.
struct ChartGeometry {
  ChartLayout layout;
  PriceScale prices;
  std::vector<ChartSlot> barSlots;
  std::vector<ChartLabel> timeLabels;   // x on the time axis
  std::vector<ChartLabel> priceLabels;  // y on the price axis
};

// The geometry of `scene` on a `width` x `height` surface with the font cells given.
ChartGeometry ChartGeometryOf(const ChartScene& scene, int width, int height, int charWidth, int charHeight);

// Paints `scene` on the whole of `surface`, which comes cleared to the scene's background,
// ChartColor(theme, ChartInk::Background) (a second clearing of a whole screen would cost a
// good part of a frame).
ChartGeometry PaintChart(TSurface& surface, const ChartScene& scene);

// The lines of the crosshair's readout on bar `bar`: the date, the prices and the change from
// the previous close, each series shown, that day's verdicts and the compared market.
std::vector<std::string> ChartReadout(const ChartScene& scene, std::size_t bar);
