#pragma once
// The painting half of orvant-cli chart: the chart's scene painted with Qt into a picture file
// (ChartPicture.cpp); a build without Qt has ChartPictureUnavailable.cpp in its place.
#include <optional>
#include <string>

#include "base/Problem.h"

#include "app/cli/GraphPicture.h"
#include "reports/ChartPainter.h"

// Paints `scene` on a `width` x `height` picture and writes it to `path` ("-": standard
// output); the problem when it could not be painted or written.
std::optional<Problem> WriteChartPicture(const ChartScene& scene, PictureFile format, int width, int height,
                                         const std::string& path);
