#pragma once
// The "Correlation" picker: the user picks two markets with "Use"; the pair's correlation
// record is looked up (CorrLine) and "View" opens its chart.
#include "platform/Dialog.h"

enum class CorrelationPickerControl {
  View = IDOK,
  Use = 102,
  ButtonFrame = 103,
  Markets = 104,  // the markets not picked yet
  ListFrame = 105,
  FirstMarket = 110,  // the names picked
  SecondMarket = 111,
};

const DialogTemplate& CorrelationPickerTemplate();

class CorrelationPickerDialog : public TDialog {
 public:
  explicit CorrelationPickerDialog(TWindow* parent);

  void SetupWindow() override;
  // "View", on any notification: shows the chart of the pair; after its OK the pick starts
  // again.
  void Ok() override;

 private:
  // "Use": picks the selected market as the first market, then as the second.
  void OnUse();
  void FillList(bool tellWhenEmpty);
  // Nothing picked: both names empty, every market listed, "Use" enabled, "View" disabled.
  void FirstState();

  TListBox markets_;
  TStatic firstMarket_;
  TStatic secondMarket_;
  bool firstPicked_ = false;  // the next "Use" picks the second market
};
