#pragma once
// "Market Graph": the last 29 days of the market in MarketName, as price bars on a scale of
// twelve labelled levels with the day of the month under each bar, and the series ticked in
// checkBoxData. Every paint computes and draws the whole graph afresh from the matrix.
#include <string>
#include <string_view>

#include "platform/Dialog.h"

struct AnalData;
struct ProgramState;
class TSurface;

const DialogTemplate& MarketGraphTemplate();

class MarketGraphDialog : public TDialog {
 public:
  MarketGraphDialog(TWindow* parent, std::string_view templateName);

  void SetupWindow() override;
  bool Paints() const override { return true; }
  // Draws the graph into the plot area (control 100).
  void PaintWindows() override;
  // Shows, once per opening, the message a paint could not draw for.
  void AfterPaint() override;

  TStatic Static101;

 private:
  std::string untold_;  // the message of the last paint, not shown yet
  bool told_ = false;
};

// The graph of `record` on `surface`, with the series flagged in `state.checkBoxData`; uses
// the graph's working values of `state` (cxChar, cyChar, minmaxdata, yaxis, base, pixy,
// ylabel). The font must be selected and cxChar and cyChar set.
void DrawMarketGraph(TSurface& surface, ProgramState& state, const AnalData& record);
