#pragma once
// "Select Markets": the user moves files of the data directory, one by one, from the available
// list into the list of selected markets; Done turns that list, in the order of addition, into
// the market list.
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& SelectMarketsTemplate();

class SelectMarketsDialog : public TDialog {
 public:
  SelectMarketsDialog(TWindow* parent, std::string_view templateName);

  void SetupWindow() override;
  // Add: moves the selected available file to the end of the selected markets.
  void RTDIA_3101();
  // Done: builds the market list from the selected markets.
  void Ok() override;
  void Cancel() override;
  // Frees the whole market list.
  void CleanUp();

  TListBox LBox104;  // the selected markets, in the order they were added
  TListBox LBox105;  // the available files of the data directory

 private:
};
