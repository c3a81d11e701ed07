#pragma once
// The "Select Market" dialogs of Add Daily Data, Basic Report and Graphs: a list of market files;
// Select takes the highlighted one into MarketName and shows it; the next button (Add..., View,
// Attributes...) then opens the next dialog on it, and after that dialog's OK the picker starts
// afresh with nothing chosen. MarketName is blanked as the picker opens and by Cancel.
#include "platform/Dialog.h"

class MarketPickerDialog : public TDialog {
 public:
  // The controls of a picker's layout, and how its next button answers.
  struct Controls {
    ControlId list;    // the market files
    ControlId chosen;  // the chosen file's name
    ControlId select;  // "Select"
    ControlId next;    // the button that opens the next dialog, enabled once a file is chosen
    Notify nextOn;     // the notification of the next button that opens it
    bool doubleClickSelects;
  };

  MarketPickerDialog(TWindow* parent, const DialogTemplate& layout, const Controls& controls);

  void SetupWindow() override;
  void Cancel() override;

 protected:
  // Fills the empty list.
  virtual void FillList() = 0;
  // Opens the next dialog on MarketName; true when it ended with OK.
  virtual bool OpenNext() = 0;
  // After the picker started afresh from an OK of the next dialog.
  virtual void AfterNext() {}

  // The files of the market list, in its order; refused with "No markets selected." without one.
  void ListSelectedMarkets();
  TListBox& List() { return list_; }

 private:
  void OnSelect();
  void OnNext();

  const Controls controls_;
  TListBox list_;
  TStatic chosen_;
};
