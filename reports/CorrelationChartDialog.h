#pragma once
// The "Correlation" chart: the percent correlation of the pair the picker found (CorrLine) and,
// for each of its two markets, the directional movement of its last 29 days as bars.
#include <string_view>

#include "platform/Dialog.h"

struct AnalData;
class TSurface;

const DialogTemplate& CorrelationChartTemplate();

class CorrelationChartDialog : public TDialog {
 public:
  CorrelationChartDialog(TWindow* parent, std::string_view templateName);

  bool Paints() const override { return true; }
  // Draws both charts afresh and sets the names and the percent correlation.
  void PaintWindows() override;

  TStatic Static102;
  TStatic Static103;
  TStatic Static104;
};

// One chart on a drawing area: the axis, "0", and a bar per day for the last 29 of the `rows`
// data rows of `record` (all of them when it has fewer): blue upward for a day's plus
// directional movement, red downward for its minus one.
void DrawDirectionalChart(TSurface& surface, const AnalData& record, int rows);

// The percent correlation as the chart shows it: five significant digits, %g style.
std::string CorrelationText(float arr);
