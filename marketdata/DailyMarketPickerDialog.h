#pragma once
#include <string>
// "Select Market": the market files of the data directory; Select takes one, Add... opens the
// keypad for one day's bar and, when it ends with OK, merges the bar into the chosen file.
#include "platform/Dialog.h"

// The controls of "Select Market" (Cancel is IDCANCEL).
enum class DailyMarketPickerControl {
  Select = 110,
  Chosen = 111,  // the name of the chosen file
  Files = 112,   // the market files of the data directory (the shaded frame has the same id)
  Add = 113,     // "Add...": enabled once a file is chosen
};

const DialogTemplate& DailyMarketPickerTemplate();

class DailyMarketPickerDialog : public TDialog {
 public:
  explicit DailyMarketPickerDialog(TWindow* parent);

  void SetupWindow() override;
  void AfterPaint() override;
  void Cancel() override;

 private:
  // Select: the selected file becomes the market the bar is added to.
  void OnSelect();
  // Add...: the keypad, then, after its OK, the bar merged into the chosen file.
  void OnAdd();
  void ListMarketFiles();
  // Back to the state of no selection: label cleared, list filled again, "Add..." disabled.
  void FirstState();

  TListBox files_;
  TStatic chosen_;
  std::string unlisted_;  // why the data directory could not be listed, until it is said
};
