#pragma once
// "Add Daily Data": the on-screen keypad on which the user enters one daily bar. The keypad's
// rules live in DailyKeypad; this dialog shows it and hands it the clicks.
#include <vector>

#include "marketdata/DailyKeypad.h"
#include "platform/Dialog.h"

// The controls of "Add Daily Data" (OK and Cancel are IDOK and IDCANCEL).
enum class DailyBarControl {
  Market = 115,  // the market's name
  // The texts of the fields, in the order of KeypadField.
  Year = 116,
  Month = 117,
  Day = 118,
  Open = 119,
  High = 120,
  Low = 121,
  Close = 122,
  // The radio buttons that choose the field the keys type into.
  YearRadio = kYearRadio,
  MonthRadio = kMonthRadio,
  DayRadio = kDayRadio,
  DateRadio = kDateRadio,
  OpenRadio = kOpenRadio,
  HighRadio = kHighRadio,
  LowRadio = kLowRadio,
  CloseRadio = kCloseRadio,
  ButtonsFrame = 126,  // the shaded frame around OK
  // The digit keys 0 to 9 (see DigitKey), Clear and ".".
  Digit0 = 200,
  Digit9 = 209,
  Clear = 210,
  Point = 211,
};

// The key of `digit` (0 to 9).
constexpr DailyBarControl DigitKey(int digit) {
  return static_cast<DailyBarControl>(static_cast<int>(DailyBarControl::Digit0) + digit);
}

const DialogTemplate& DailyBarTemplate();

class DailyBarDialog : public TDialog {
 public:
  explicit DailyBarDialog(TWindow* parent);

  // Opens the keypad on the market name and today's date.
  void SetupWindow() override;
  // Hands the bar of the fields over in NewData and ends with 1.
  void Ok() override;
  void Cancel() override;
  // Backspace takes the last character off the field being typed; Delete is Clear.
  void OnEditKey(EditKey key) override;

 private:
  void OnDigit(int digit);
  void OnPoint();
  void OnClear();
  void OnRadio(int radioId);
  // Shows the keypad's state in the controls.
  void Show();

  TStatic market_;
  std::vector<TStatic> fields_;       // in the order of KeypadField
  std::vector<TRadioButton> radios_;  // in the order of DailyKeypad::kRadios
  DailyKeypad keypad_;
};
