#pragma once
// "Add Daily Data": the on-screen keypad on which the user enters one daily bar. The keypad's
// rules live in DailyKeypad; this dialog shows it and hands it the clicks.
#include <memory>
#include <string_view>

#include "marketdata/DailyKeypad.h"
#include "platform/Dialog.h"

const DialogTemplate& DailyBarTemplate();

class DailyBarDialog : public TDialog {
 public:
  DailyBarDialog(TWindow* parent, std::string_view templateName);
  ~DailyBarDialog() override;

  void SetupWindow() override;
  // Builds NewData from the fields and ends with 1.
  void Ok() override;
  void Cancel() override;

  // The digit keys 0 to 9.
  void RTDIA_10200() { DigitKey(0); }
  void RTDIA_10201() { DigitKey(1); }
  void RTDIA_10202() { DigitKey(2); }
  void RTDIA_10203() { DigitKey(3); }
  void RTDIA_10204() { DigitKey(4); }
  void RTDIA_10205() { DigitKey(5); }
  void RTDIA_10206() { DigitKey(6); }
  void RTDIA_10207() { DigitKey(7); }
  void RTDIA_10208() { DigitKey(8); }
  void RTDIA_10209() { DigitKey(9); }
  void RTDIA_10211();  // "."
  void RTDIA_10210();  // "Clear"
  // The radio buttons.
  void RTDIA_10134() { RadioKey(134); }
  void RTDIA_10135() { RadioKey(135); }
  void RTDIA_10136() { RadioKey(136); }
  void RTDIA_10137() { RadioKey(137); }
  void RTDIA_10138() { RadioKey(138); }
  void RTDIA_10125() { RadioKey(125); }
  void RTDIA_10124() { RadioKey(124); }
  void RTDIA_10123() { RadioKey(123); }

  static std::string ShiftLeft(std::string text, std::string_view suffix) {
    return DailyKeypad::ShiftLeft(std::move(text), suffix);
  }
  const DailyKeypad& Keypad() const { return keypad_; }

  // The control objects, in the order they are created.
  std::unique_ptr<TStatic> Static115, Static116, Static117, Static118, Static119, Static120, Static121, Static122;
  std::unique_ptr<TRadioButton> RadBut125, RadBut123, RadBut124, RadBut134, RadBut135, RadBut136, RadBut137, RadBut138;

 private:
  void DigitKey(int digit);
  void RadioKey(int id);
  // Shows the keypad's state in the controls.
  void Show();
  TRadioButton& Radio(int id);

  DailyKeypad keypad_;
};
