/*
 * Draws a market's directional movement as vertical bars around a middle line, and maps a pixel
 * column back to the data row drawn there. Both functions derive the step and the first row in the
 * same way, so a change to either calculation must be made in both or tool tips name the wrong
 * day.
 */
#include "reports/CorrelationChart.h"

#include <cmath>

#include "base/CNumbers.h"
#include "base/Records.h"
#include "reports/Drawing.h"

namespace {

constexpr int kDaysShown = 29;

// The order must match the pens listed for PenSet, which selects them by index.
enum ChartPen : std::size_t { kAxis, kUpward, kDownward };

}  // namespace

std::string CorrelationText(float percent) { return FormatC("%.5g", static_cast<double>(percent)); }

// On a chart 300 wide the step is 10: x = 34 rounds to 3 steps, so k = 2, and with 100 rows the
// result is row 73.
int DirectionalChartRowAt(const AnalData& record, int width, int x) {
  const int step = width / 30;
  if (step <= 0) return -1;
  const int rows = DataRows(record);
  const int first = rows > kDaysShown ? rows - kDaysShown : 0;
  // Day k of the chart (from 0) stands at (k + 1) steps.
  const int k = static_cast<int>(std::lround(double(x) / step)) - 1;
  if (k < 0 || first + k >= rows) return -1;
  return first + k;
}

void DrawDirectionalChart(TSurface& surface, const AnalData& record) {
  const PenSet pens(surface, {kAxisPen, kUpwardBarPen, kDownwardBarPen});
  const int width = surface.Width();
  const double h = surface.Height();
  const double middle = h * 0.5;
  pens.Select(kAxis);
  surface.MoveTo(0, surface.Height() / 2);
  surface.LineTo(width, surface.Height() / 2);
  const int step = width / 30;
  surface.TextOut(1, ToPixel(middle + 3), "0");
  const int rows = DataRows(record);
  // A market with fewer rows than the chart shows starts at its first row.
  const int first = rows > kDaysShown ? rows - kDaysShown : 0;
  int x = 0;
  for (int i = first; i < rows; ++i) {
    const float* day = record.Market_Info[i];
    x += step;
    surface.MoveTo(x, ToPixel(middle + 5));
    surface.LineTo(x, ToPixel(middle));
    // Each day gets one bar: ndi is read only when pdi is not above zero. A value of 1 spans half
    // the height.
    if (day[col::pdi] > 0) {
      pens.Select(kUpward);
      surface.MoveTo(x, ToPixel(middle - 2));
      surface.LineTo(x, ToPixel(middle - 2 - double(day[col::pdi]) * h * 0.5));
    } else {
      pens.Select(kDownward);
      surface.MoveTo(x, ToPixel(middle + 6));
      surface.LineTo(x, ToPixel(middle + 6 + double(day[col::ndi]) * h * 0.5));
    }
    pens.Select(kAxis);
  }
}
