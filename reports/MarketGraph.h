#pragma once
// The market graph: the last 29 days of one market as price bars on a scale of twelve labelled
// levels, the day of the month under each bar, and the ticked series against their bands. It
// is a function of the surface, the market's record and a few options, and changes nothing but
// the surface.
#include <array>

#include "reports/GraphSeries.h"

struct AnalData;
class TSurface;

struct MarketGraphOptions {
  std::array<bool, kSeriesCount> ticked{};  // the series drawn, in the order of kGraphSeries
  bool netsRan = false;                     // the neural series exists only once the nets ran
  int cxChar = 0;                           // the character cell of the font selected on the
  int cyChar = 0;                           // surface: width, and height with external leading
};

// Draws the graph of `record` on `surface`, whose font must be selected already.
void DrawMarketGraph(TSurface& surface, const AnalData& record, const MarketGraphOptions& options);

// The data row of `record` whose price bar stands nearest to x on a graph `width` pixels wide,
// or -1 beside the bars.
int MarketGraphRowAt(const AnalData& record, int width, int x);
