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
  void Ok(TMessage& msg) override;
  void Cancel(TMessage& msg) override;

  // The digit keys 0 to 9.
  void RTDIA_10200(TMessage& msg) { DigitKey(msg, 0); }
  void RTDIA_10201(TMessage& msg) { DigitKey(msg, 1); }
  void RTDIA_10202(TMessage& msg) { DigitKey(msg, 2); }
  void RTDIA_10203(TMessage& msg) { DigitKey(msg, 3); }
  void RTDIA_10204(TMessage& msg) { DigitKey(msg, 4); }
  void RTDIA_10205(TMessage& msg) { DigitKey(msg, 5); }
  void RTDIA_10206(TMessage& msg) { DigitKey(msg, 6); }
  void RTDIA_10207(TMessage& msg) { DigitKey(msg, 7); }
  void RTDIA_10208(TMessage& msg) { DigitKey(msg, 8); }
  void RTDIA_10209(TMessage& msg) { DigitKey(msg, 9); }
  void RTDIA_10211(TMessage& msg);  // "."
  void RTDIA_10210(TMessage& msg);  // "Clear"
  // The radio buttons.
  void RTDIA_10134(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10135(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10136(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10137(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10138(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10125(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10124(TMessage& msg) { RadioKey(msg); }
  void RTDIA_10123(TMessage& msg) { RadioKey(msg); }

  static std::string ShiftLeft(std::string text, std::string_view suffix) {
    return DailyKeypad::ShiftLeft(std::move(text), suffix);
  }
  const DailyKeypad& Keypad() const { return keypad_; }

  // The control objects, in the order they are created.
  std::unique_ptr<TStatic> Static115, Static116, Static117, Static118, Static119, Static120, Static121, Static122;
  std::unique_ptr<TRadioButton> RadBut125, RadBut123, RadBut124, RadBut134, RadBut135, RadBut136, RadBut137, RadBut138;

 private:
  void DigitKey(TMessage& msg, int digit);
  void RadioKey(TMessage& msg);
  // Shows the keypad's state in the controls.
  void Show();
  TRadioButton& Radio(int id);

  DailyKeypad keypad_;
};
