#pragma once
// "Select Market": the market files of the data directory; Select takes one, Add... opens the
// keypad for one day's bar and, when it ends with OK, merges the bar into the chosen file.
#include <memory>
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& DailyMarketPickerTemplate();

class DailyMarketPickerDialog : public TDialog {
 public:
  DailyMarketPickerDialog(TWindow* parent, std::string_view templateName);
  ~DailyMarketPickerDialog() override;

  void SetupWindow() override;
  void RTDIA_9110();  // "Select"
  void RTDIA_9113();  // "Add..."
  void Cancel() override;

  std::unique_ptr<TListBox> LBox112;
  std::unique_ptr<TStatic> Static111;

 private:
  void ListMarketFiles();
  // Back to the state of no selection: label cleared, list filled again, "Add..." disabled.
  void FirstState();
};
