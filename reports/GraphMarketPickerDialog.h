#pragma once
// "Select Market to Plot": the user picks a market of the market list ("Select") and opens the
// choice of series ("Attributes...", DIA_2). The chosen file name travels in MarketName.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& GraphMarketPickerTemplate();

class GraphMarketPickerDialog : public TDialog {
 public:
  GraphMarketPickerDialog(TWindow* parent, std::string_view templateName);

  void SetupWindow() override;
  // "Select": takes the selected market.
  void RTDIA_8110();
  // "Attributes...": opens the choice of series for the chosen market.
  void RTDIA_8111();
  void Cancel() override;

  TListBox LBox112;
  TStatic Static114;

 private:
  void FillList();
};
