#pragma once
// "Reporting Parameters": the seven limits of the basic report. The user picks one with the
// radio buttons, types digits on the keypad into its display field and keeps the fields with
// Done; Cancel leaves the parameters as they were.
#include <array>
#include <string_view>

#include "platform/Dialog.h"

const DialogTemplate& ReportParametersTemplate();

class ReportParametersDialog : public TDialog {
 public:
  ReportParametersDialog(TWindow* parent, std::string_view templateName);
  ~ReportParametersDialog() override;

  // The limit buttons: which field the keypad edits.
  void RTDIA_17102();
  void RTDIA_17103();
  void RTDIA_17105();
  void RTDIA_17106();
  // Done: stores the seven fields in the parameters.
  void Ok() override;
  void Cancel() override;
  // The categories: Market State and Market Direction open their pair of limits, the three
  // standard-deviation buttons close both pairs.
  void RTDIA_17101();
  void RTDIA_17104();
  void RTDIA_17107();
  // The keypad digits 1 to 9, 0, and Clear.
  void RTDIA_17201();
  void RTDIA_17202();
  void RTDIA_17203();
  void RTDIA_17204();
  void RTDIA_17205();
  void RTDIA_17206();
  void RTDIA_17207();
  void RTDIA_17208();
  void RTDIA_17209();
  void RTDIA_17200();
  void RTDIA_17210();
  void RTDIA_17115();
  void RTDIA_17116();
  void SetupWindow() override;

  // The display fields, one per parameter.
  TStatic Static108, Static109, Static110, Static111, Static112, Static113, Static114;
  TRadioButton RadBut101, RadBut102, RadBut103, RadBut104, RadBut105, RadBut106, RadBut107;
  TRadioButton RadBut115, RadBut116;

 private:
  // The display fields 108 to 114.
  std::array<TStatic*, 7> Fields();
  // The display field that `marker3` selects, or null (code 3, or any other code).
  TStatic* EditedField();
  void Digit(int digit);
  // Closes both pairs of limit buttons and points the keypad at one of the three
  // standard-deviation fields.
  void StdDevCategory(int code);
  // Opens one pair of limit buttons on its first button and closes the other pair.
  void LimitCategory(TRadioButton& first, TRadioButton& second, TRadioButton& otherFirst, TRadioButton& otherSecond,
                     int code);
  void Limit(int code);
};
