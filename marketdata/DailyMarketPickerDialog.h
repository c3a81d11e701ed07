#pragma once
// "Select Market": the market files of the data directory; Select takes one, Add... opens the
// keypad for one day's bar and, when it ends with OK, merges the bar into the chosen file.
#include <string>

#include "marketdata/MarketPickerDialog.h"

// The controls of "Select Market" (Cancel is IDCANCEL).
enum class DailyMarketPickerControl {
  Select = 110,
  Chosen = 111,  // the name of the chosen file
  Files = 112,   // the market files of the data directory (the shaded frame has the same id)
  Add = 113,     // "Add...": enabled once a file is chosen
};

const DialogTemplate& DailyMarketPickerTemplate();

class DailyMarketPickerDialog : public MarketPickerDialog {
 public:
  explicit DailyMarketPickerDialog(TWindow* parent);

  // Says why the data directory could not be listed, once the dialog is on screen.
  void AfterPaint() override;

 private:
  // The market files of the data directory.
  void FillList() override;
  // Add...: the keypad for the chosen file.
  bool OpenNext() override;
  // After the keypad's OK: the bar merged into the chosen file.
  void AfterNext() override;

  std::string unlisted_;  // why the data directory could not be listed, until it is said
};
