#pragma once
// The painting half of orvant-cli graph. The pictures are painted with Qt (GraphPicture.cpp); a
// build without Qt has GraphPictureUnavailable.cpp in its place, which paints nothing.
#include <array>
#include <string>

#include "app/cli/AnalysisRoad.h"
#include "app/cli/PictureOptions.h"
#include "reports/GraphSeries.h"

// What graph was asked to paint, and the picture it goes into.
struct GraphOptions : PictureTarget {
  std::string market;
  bool marketGiven = false;
  std::string series;
  bool seriesGiven = false;
  std::array<unsigned, kSeriesCount> ticked{};  // the series of --series, as checkBoxData holds them
  std::string pairA, pairB;
  bool correlationGiven = false;
  // `picture` as given, the name messages show (`picture` is made absolute where it is written).
  std::string pictureGiven;
};

// Whether this build paints pictures.
bool CanPaintPictures();

// Runs the road of `road`, then paints the market graph or the correlation chart `graph` asks
// for into its picture file; returns the exit status.
int PaintGraph(const RoadOptions& road, const GraphOptions& graph);

// The message of a build that cannot paint.
inline constexpr const char kNoPainting[] = "orvant-cli graph: not available: this build has no Qt to paint with\n";
