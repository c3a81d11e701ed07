#pragma once
// "Select Market": the user picks one of the selected markets and opens its basic report.
#include "marketdata/MarketPickerDialog.h"

enum class BasicReportPickerControl {
  Select = 110,
  Chosen = 111,   // the chosen market's file name
  Markets = 112,  // the market list's files
  View = 113,
};

const DialogTemplate& BasicReportPickerTemplate();

class BasicReportPickerDialog : public MarketPickerDialog {
 public:
  explicit BasicReportPickerDialog(TWindow* parent);

 private:
  // The market list's files.
  void FillList() override { ListSelectedMarkets(); }
  // "View": the report on the chosen market.
  bool OpenNext() override;
};
