#pragma once
#include <string>
// "Select Markets": the user moves files of the data directory, one by one, from the available
// list into the list of selected markets; Done turns that list, in the order of addition, into
// the market list.
#include "platform/Dialog.h"

// The controls of "Select Markets" (Done and Cancel are IDOK and IDCANCEL).
enum class SelectMarketsControl {
  Add = 101,
  Selected = 104,      // the selected markets, in the order they were added
  Available = 105,     // the files of the data directory not yet added
  ButtonsFrame = 107,  // the shaded frame around the buttons
  ListsFrame = 109,    // the shaded frame around the lists
};

const DialogTemplate& SelectMarketsTemplate();

class SelectMarketsDialog : public TDialog {
 public:
  explicit SelectMarketsDialog(TWindow* parent);

  // Lists the data directory and discards the previous market list.
  void SetupWindow() override;
  void AfterPaint() override;
  // Done: makes the selected markets, in their order, the market list.
  void Ok() override;
  void Cancel() override;

 private:
  // Moves the chosen available file to the end of the selected markets.
  void OnAdd();

  TListBox selected_;
  TListBox available_;
  std::string unlisted_;  // why the data directory could not be listed, until it is said
};
