#pragma once
// "Select Market to Plot": the user picks a market of the market list ("Select") and opens the
// choice of series ("Attributes..."). The chosen file name travels in MarketName.
#include "marketdata/MarketPickerDialog.h"

enum class GraphMarketPickerControl {
  Select = 110,
  Attributes = 111,
  Markets = 112,  // the market list's files
  Frame = 113,
  Chosen = 114,  // the chosen market's file name
};

const DialogTemplate& GraphMarketPickerTemplate();

class GraphMarketPickerDialog : public MarketPickerDialog {
 public:
  explicit GraphMarketPickerDialog(TWindow* parent);

 private:
  // The market list's files.
  void FillList() override { ListSelectedMarkets(); }
  // "Attributes...", on any notification: the choice of series for the chosen market.
  bool OpenNext() override;
};
