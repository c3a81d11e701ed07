#pragma once
// "Select Market": the user picks one of the selected markets and opens its basic report.
#include "platform/Dialog.h"

enum class BasicReportPickerControl {
  Select = 110,
  Chosen = 111,   // the chosen market's file name
  Markets = 112,  // the market list's files
  View = 113,
};

const DialogTemplate& BasicReportPickerTemplate();

class BasicReportPickerDialog : public TDialog {
 public:
  explicit BasicReportPickerDialog(TWindow* parent);
  ~BasicReportPickerDialog() override;

  // Blanks MarketName and ends with Cancel.
  void Cancel() override;
  // Blanks MarketName and lists the markets.
  void SetupWindow() override;

 private:
  // "Select": takes the highlighted market.
  void OnSelect();
  // "View": opens the report on the chosen market; after its OK the dialog starts afresh.
  void OnView();
  void FillList();

  TListBox markets_;
  TStatic chosen_;
};
