#include "marketdata/DailyBarDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"

namespace {

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_10", "Add Daily Data", 0, 0, 230, 171, {}};
  using K = ControlKind;
  t.Add(115, K::Text, "", 138, 34, 81, 10, kAlignLeft);
  t.Add(IDOK, K::DefPushButton, "OK", 54, 150, 24, 14);
  t.Add(kNoId, K::Text, "Market:", 138, 25, 25, 8);
  t.Add(126, K::ShadedFrame, "", 2, 145, 127, 24);
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int key = 1; key <= 9; ++key)
    t.Add(200 + key, K::PushButton, kDigits[key], 137 + 32 * ((key - 1) % 3), 89 + 21 * ((key - 1) / 3), 24, 14);
  t.Add(211, K::PushButton, ".", 137, 152, 24, 14);
  t.Add(200, K::PushButton, "0", 169, 152, 24, 14);
  t.Add(IDCANCEL, K::PushButton, "Cancel", 201, 152, 24, 14);
  t.Add(116, K::Text, "", 97, 7, 16, 11, kAlignRight);
  t.Add(117, K::Text, "", 97, 21, 16, 11, kAlignRight);
  t.Add(118, K::Text, "", 97, 35, 16, 10, kAlignRight);
  t.Add(119, K::Text, "", 68, 57, 43, 10, kAlignRight);
  t.Add(120, K::Text, "", 68, 79, 43, 10, kAlignRight);
  t.Add(121, K::Text, "", 68, 101, 43, 10, kAlignRight);
  t.Add(122, K::Text, "", 68, 125, 43, 10, kAlignRight);
  t.Add(kDateRadio, K::RadioButton, "Date:", 15, 22, 32, 10, kGroup);
  t.Add(kOpenRadio, K::RadioButton, "Open:", 15, 57, 32, 10);
  t.Add(kHighRadio, K::RadioButton, "High:", 15, 79, 32, 10);
  t.Add(kLowRadio, K::RadioButton, "Low:", 15, 101, 32, 10);
  t.Add(kCloseRadio, K::RadioButton, "Close:", 15, 125, 32, 10);
  t.Add(kDayRadio, K::RadioButton, "Day:", 58, 36, 32, 10, kGroup | kDisabled);
  t.Add(kMonthRadio, K::RadioButton, "Month:", 58, 22, 32, 10, kDisabled);
  t.Add(kYearRadio, K::RadioButton, "Year:", 58, 8, 28, 10, kDisabled);
  t.Add(kNoId, K::ShadedFrame, "", 134, 3, 94, 166);
  t.Add(kNoId, K::ShadedFrame, "", 54, 4, 64, 45);
  t.Add(kNoId, K::ShadedFrame, "", 2, 3, 127, 140);
  t.Add(210, K::PushButton, "Clear", 137, 67, 24, 14);
  return t;
}

}  // namespace

const DialogTemplate& DailyBarTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

DailyBarDialog::DailyBarDialog(TWindow* parent, std::string_view)
    : TDialog(parent, DailyBarTemplate()), keypad_(parent->State().marker1) {
  Static115 = std::make_unique<TStatic>(this, 115);
  Static116 = std::make_unique<TStatic>(this, 116);
  Static117 = std::make_unique<TStatic>(this, 117);
  Static118 = std::make_unique<TStatic>(this, 118);
  Static119 = std::make_unique<TStatic>(this, 119);
  Static120 = std::make_unique<TStatic>(this, 120);
  Static121 = std::make_unique<TStatic>(this, 121);
  Static122 = std::make_unique<TStatic>(this, 122);
  RadBut125 = std::make_unique<TRadioButton>(this, 125);
  RadBut123 = std::make_unique<TRadioButton>(this, 123);
  RadBut124 = std::make_unique<TRadioButton>(this, 124);
  RadBut134 = std::make_unique<TRadioButton>(this, 134);
  RadBut135 = std::make_unique<TRadioButton>(this, 135);
  RadBut136 = std::make_unique<TRadioButton>(this, 136);
  RadBut137 = std::make_unique<TRadioButton>(this, 137);
  RadBut138 = std::make_unique<TRadioButton>(this, 138);
  Respond(200, Notify::Clicked, &DailyBarDialog::RTDIA_10200);
  Respond(201, Notify::Clicked, &DailyBarDialog::RTDIA_10201);
  Respond(202, Notify::Clicked, &DailyBarDialog::RTDIA_10202);
  Respond(203, Notify::Clicked, &DailyBarDialog::RTDIA_10203);
  Respond(204, Notify::Clicked, &DailyBarDialog::RTDIA_10204);
  Respond(205, Notify::Clicked, &DailyBarDialog::RTDIA_10205);
  Respond(206, Notify::Clicked, &DailyBarDialog::RTDIA_10206);
  Respond(207, Notify::Clicked, &DailyBarDialog::RTDIA_10207);
  Respond(208, Notify::Clicked, &DailyBarDialog::RTDIA_10208);
  Respond(209, Notify::Clicked, &DailyBarDialog::RTDIA_10209);
  Respond(211, Notify::Clicked, &DailyBarDialog::RTDIA_10211);
  Respond(210, Notify::Clicked, &DailyBarDialog::RTDIA_10210);
  Respond(134, Notify::Clicked, &DailyBarDialog::RTDIA_10134);
  Respond(135, Notify::Clicked, &DailyBarDialog::RTDIA_10135);
  Respond(136, Notify::Clicked, &DailyBarDialog::RTDIA_10136);
  Respond(137, Notify::Clicked, &DailyBarDialog::RTDIA_10137);
  Respond(138, Notify::Clicked, &DailyBarDialog::RTDIA_10138);
  Respond(125, Notify::Clicked, &DailyBarDialog::RTDIA_10125);
  Respond(124, Notify::Clicked, &DailyBarDialog::RTDIA_10124);
  Respond(123, Notify::Clicked, &DailyBarDialog::RTDIA_10123);
}

DailyBarDialog::~DailyBarDialog() = default;

void DailyBarDialog::SetupWindow() {
  ProgramState& state = State();
  const SystemDate today = GetPlatform().Today();
  state.CurrDate.year = today.year;
  state.CurrDate.day = static_cast<char>(today.day);
  state.CurrDate.month = static_cast<char>(today.month);
  const bool named = keypad_.Open(state.MarketName, state.CurrDate);
  Show();
  // The dialog opens all the same; the add operation then refuses the bar.
  if (!named) ShowRefusal("No market file selected.");
}

TRadioButton& DailyBarDialog::Radio(int id) {
  switch (id) {
    case kYearRadio:
      return *RadBut123;
    case kMonthRadio:
      return *RadBut124;
    case kDayRadio:
      return *RadBut125;
    case kDateRadio:
      return *RadBut134;
    case kOpenRadio:
      return *RadBut135;
    case kHighRadio:
      return *RadBut136;
    case kLowRadio:
      return *RadBut137;
    default:
      return *RadBut138;
  }
}

void DailyBarDialog::Show() {
  Static115->SetText(keypad_.MarketText());
  TStatic* fields[] = {Static116.get(), Static117.get(), Static118.get(), Static119.get(),
                       Static120.get(), Static121.get(), Static122.get()};
  for (int field = 0; field < kKeypadFields; ++field) fields[field]->SetText(keypad_.Field(field));
  for (int id : DailyKeypad::kRadios) {
    Radio(id).SetCheck(keypad_.Marked(id));
    Radio(id).EnableWindow(keypad_.Enabled(id));
  }
}

void DailyBarDialog::DigitKey(int digit) {
  keypad_.Digit(digit);
  Show();
}

void DailyBarDialog::RTDIA_10211() {
  keypad_.Point();
  Show();
}

void DailyBarDialog::RTDIA_10210() {
  keypad_.Clear();
  Show();
}

void DailyBarDialog::RadioKey(int id) {
  keypad_.Click(id);
  Show();
}

void DailyBarDialog::Ok() {
  State().NewData = std::make_unique<DataList>(keypad_.Bar());
  CloseWindow(IDOK);
}

void DailyBarDialog::Cancel() { CloseWindow(IDCANCEL); }
