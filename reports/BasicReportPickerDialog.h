#pragma once
// "Select Market": the user picks one of the selected markets and opens its basic report.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& BasicReportPickerTemplate();

class BasicReportPickerDialog : public TDialog {
 public:
  BasicReportPickerDialog(TWindow* parent, std::string_view templateName);
  ~BasicReportPickerDialog() override;

  // View: opens the report on the chosen market; after its OK the dialog starts afresh.
  void RTDIA_12113();
  // Select: takes the highlighted market.
  void RTDIA_12110();
  void Cancel() override;
  void SetupWindow() override;

  TListBox LBox112;   // the selected markets, in list order
  TStatic Static111;  // the chosen market

 private:
  void FillList();
};
