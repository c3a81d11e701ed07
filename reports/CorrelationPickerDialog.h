#pragma once
// The "Correlation" picker: the user picks two markets with "Use"; the pair's correlation
// record is looked up and "View" opens its chart (DIA_15).
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& CorrelationPickerTemplate();

class CorrelationPickerDialog : public TDialog {
 public:
  CorrelationPickerDialog(TWindow* parent, std::string_view templateName);

  void SetupWindow() override;
  // "Use": picks the selected market as market 1, then as market 2.
  void RTDIA_14102();
  // "View": shows the chart of the pair.
  void Ok() override;
  void Cancel() override;

  TListBox LBox104;
  TStatic Static110;
  TStatic Static111;

 private:
  void FillList(bool tellWhenEmpty);
  // Nothing picked: both names empty, every market listed, "Use" enabled, "View" disabled.
  void FirstState();
};
