#pragma once
// "Basic Report": the verdict on the most recent day of the market chosen in "Select Market",
// computed once when the dialog opens.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& BasicReportTemplate();

class BasicReportDialog : public TDialog {
 public:
  BasicReportDialog(TWindow* parent, std::string_view templateName);
  ~BasicReportDialog() override;

  void Ok() override;
  // Computes the report for `MarketName` and fills the fields; blanks `MarketName` on every path,
  // so that a second report needs a new choice.
  void SetupWindow() override;

  TStatic Static110;  // the market's name
  TStatic Static111;  // the general trend
  TStatic Static112;  // the value of the third row
  TStatic Static113;  // the label of the third row
  TStatic Static114;  // the short-term outlook
  TStatic Static115;  // the trailing stop loss
};
