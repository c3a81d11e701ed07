#pragma once
// "Market Graph": the graph of the market in MarketName (reports/MarketGraph.h) with the series
// ticked in checkBoxData. Every paint draws the whole graph afresh from the matrix.
#include <string>
#include <string_view>

#include "platform/Dialog.h"
#include "reports/MarketGraph.h"

enum class MarketGraphControl {
  Plot = 100,    // the drawing area
  Market = 101,  // the market's name
};

const DialogTemplate& MarketGraphTemplate();

class MarketGraphDialog : public TDialog {
 public:
  explicit MarketGraphDialog(TWindow* parent);

  void SetupWindow() override;
  bool Paints() const override { return true; }
  // Cuts MarketName at its first "." and draws the graph of that market into the plot area.
  void PaintWindows() override;
  // Shows, once per opening, the message a paint could not draw for.
  void AfterPaint() override;
  // Over the plot: the day of the nearest bar, its prices and the ticked series.
  std::string ToolTipAt(ControlId id, int x, int y) const override;

 private:
  TStatic market_;
  std::string untold_;  // the message of the last paint, not shown yet
  bool told_ = false;
  // What the last paint drew, for the tool tips.
  const AnalData* drawn_ = nullptr;
  MarketGraphOptions drawnOptions_;
  int drawnWidth_ = 0;
};
