#pragma once
// What the "Correlation" chart shows of a pair of markets: the percent correlation as a text,
// and for each market the directional movement of its last 29 days as bars. Functions of their
// inputs that change nothing but the surface.
#include <string>

struct AnalData;
class TSurface;

// One chart on a drawing area: the axis, "0", and a bar per day for the last 29 data rows of
// `record` (all of them when it has fewer): upward for a day's plus directional movement,
// downward for its minus one.
void DrawDirectionalChart(TSurface& surface, const AnalData& record);

// The data row of `record` whose bar stands nearest to x on a chart `width` pixels wide, or -1
// beside the bars.
int DirectionalChartRowAt(const AnalData& record, int width, int x);

// The percent correlation as the chart shows it: five significant digits, %g style.
std::string CorrelationText(float percent);
