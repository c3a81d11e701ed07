#pragma once
// "Basic Report": the verdict on the most recent day of the market chosen in "Select Market",
// computed once when the dialog opens.
#include "platform/Dialog.h"

enum class BasicReportControl {
  Market = 110,  // the market's name
  Trend = 111,   // the general trend
  Third = 112,   // the value of the third row
  ThirdLabel = 113,
  Outlook = 114,   // the short-term outlook
  StopLoss = 115,  // the trailing stop loss
};

const DialogTemplate& BasicReportTemplate();

class BasicReportDialog : public TDialog {
 public:
  explicit BasicReportDialog(TWindow* parent);
  ~BasicReportDialog() override;

  // Computes the report for `MarketName` and fills the fields; blanks `MarketName` on every path,
  // so that a second report needs a new choice.
  void SetupWindow() override;

 private:
  TStatic market_, trend_, third_, thirdLabel_, outlook_, stopLoss_;
};
