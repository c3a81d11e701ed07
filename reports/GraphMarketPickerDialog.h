#pragma once
// "Select Market to Plot": the user picks a market of the market list ("Select") and opens the
// choice of series ("Attributes..."). The chosen file name travels in MarketName.
#include "platform/Dialog.h"

enum class GraphMarketPickerControl {
  Select = 110,
  Attributes = 111,
  Markets = 112,  // the market list's files
  Frame = 113,
  Chosen = 114,  // the chosen market's file name
};

const DialogTemplate& GraphMarketPickerTemplate();

class GraphMarketPickerDialog : public TDialog {
 public:
  // Blanks MarketName: nothing is chosen yet.
  explicit GraphMarketPickerDialog(TWindow* parent);

  void SetupWindow() override;
  // Blanks MarketName and ends with Cancel.
  void Cancel() override;

 private:
  // "Select": takes the selected market.
  void OnSelect();
  // "Attributes...", on any notification: opens the choice of series for the chosen market;
  // after its "Exit" the dialog starts afresh.
  void OnAttributes();
  void FillList();

  TListBox markets_;
  TStatic chosen_;
};
