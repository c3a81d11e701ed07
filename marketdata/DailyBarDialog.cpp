/*
 * Lets the user key in one daily bar by clicking digits and choosing the field with radio buttons.
 * `keypad_` holds the whole state and the controls only mirror it: each handler changes the keypad
 * and then calls Show, which rewrites the texts, radio marks and typing field. SetupWindow opens
 * the keypad with the market name and today's date before the first Show. OK leaves the bar in the
 * program state, while Cancel leaves that state alone.
 */
#include "marketdata/DailyBarDialog.h"

#include <cstddef>
#include <memory>

#include "base/ProgramState.h"
#include "platform/Platform.h"

namespace {

using Control = DailyBarControl;

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_10", "Add Daily Data", 0, 0, 230, 171, {}};
  using K = ControlKind;
  t.Add(Control::Market, K::Text, "", 138, 34, 81, 10, kAlignLeft);
  t.Add(IDOK, K::DefPushButton, "OK", 54, 150, 24, 14);
  t.Add(kNoId, K::Text, "Market:", 138, 25, 25, 8);
  t.Add(Control::ButtonsFrame, K::ShadedFrame, "", 2, 145, 127, 24);
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // Lays the keys out in rows of three with 1 at the top left: key 5 has column 1 and row 1, so it
  // sits at 137 + 32 = 169 and 89 + 21 = 110.
  for (int key = 1; key <= 9; ++key)
    t.Add(DigitKey(key), K::PushButton, kDigits[key], 137 + 32 * ((key - 1) % 3), 89 + 21 * ((key - 1) / 3), 24, 14);
  t.Add(Control::Point, K::PushButton, ".", 137, 152, 24, 14);
  t.Add(DigitKey(0), K::PushButton, "0", 169, 152, 24, 14);
  t.Add(IDCANCEL, K::PushButton, "Cancel", 201, 152, 24, 14);
  t.Add(Control::Year, K::Text, "", 97, 7, 16, 11, kAlignRight);
  t.Add(Control::Month, K::Text, "", 97, 21, 16, 11, kAlignRight);
  t.Add(Control::Day, K::Text, "", 97, 35, 16, 10, kAlignRight);
  t.Add(Control::Open, K::Text, "", 68, 57, 43, 10, kAlignRight);
  t.Add(Control::High, K::Text, "", 68, 79, 43, 10, kAlignRight);
  t.Add(Control::Low, K::Text, "", 68, 101, 43, 10, kAlignRight);
  t.Add(Control::Close, K::Text, "", 68, 125, 43, 10, kAlignRight);
  t.Add(Control::DateRadio, K::RadioButton, "Date:", 15, 22, 32, 10, kGroup);
  t.Add(Control::OpenRadio, K::RadioButton, "Open:", 15, 57, 32, 10);
  t.Add(Control::HighRadio, K::RadioButton, "High:", 15, 79, 32, 10);
  t.Add(Control::LowRadio, K::RadioButton, "Low:", 15, 101, 32, 10);
  t.Add(Control::CloseRadio, K::RadioButton, "Close:", 15, 125, 32, 10);
  // The three date part radios start disabled; Show enables them when the keypad says so.
  t.Add(Control::DayRadio, K::RadioButton, "Day:", 58, 36, 32, 10, kGroup | kDisabled);
  t.Add(Control::MonthRadio, K::RadioButton, "Month:", 58, 22, 32, 10, kDisabled);
  t.Add(Control::YearRadio, K::RadioButton, "Year:", 58, 8, 28, 10, kDisabled);
  t.Add(kNoId, K::ShadedFrame, "", 134, 3, 94, 166);
  t.Add(kNoId, K::ShadedFrame, "", 54, 4, 64, 45);
  t.Add(kNoId, K::ShadedFrame, "", 2, 3, 127, 140);
  t.Add(Control::Clear, K::PushButton, "Clear", 137, 67, 24, 14);
  return t;
}

// The text of field `field` (a KeypadField).
ControlId FieldText(int field) { return static_cast<int>(Control::Year) + field; }

}  // namespace

const DialogTemplate& DailyBarTemplate() {
  // Built on the first call and kept, so the reference handed to TDialog stays valid.
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

DailyBarDialog::DailyBarDialog(TWindow* parent) : TDialog(parent, DailyBarTemplate()), market_(this, Control::Market) {
  // FieldText adds the field number to the Year control, so the text controls must be numbered in
  // the same order as the keypad's fields.
  for (int field = 0; field < kKeypadFields; ++field) fields_.emplace_back(this, FieldText(field));
  for (int radio : DailyKeypad::kRadios) radios_.emplace_back(this, radio);
  // `digit` is captured by value, because the handler runs long after the loop variable is gone.
  for (int digit = 0; digit <= 9; ++digit) Respond(DigitKey(digit), Notify::Clicked, [this, digit] { OnDigit(digit); });
  Respond(Control::Point, Notify::Clicked, &DailyBarDialog::OnPoint);
  Respond(Control::Clear, Notify::Clicked, &DailyBarDialog::OnClear);
  for (int radio : DailyKeypad::kRadios) Respond(radio, Notify::Clicked, [this, radio] { OnRadio(radio); });
}

void DailyBarDialog::SetupWindow() {
  const bool named = keypad_.Open(State().MarketName, GetPlatform().Today());
  Show();
  // The dialog opens all the same; the add operation then refuses the bar.
  if (!named) ShowRefusal("No market file selected.");
}

void DailyBarDialog::Show() {
  market_.SetText(keypad_.MarketText());
  for (int field = 0; field < kKeypadFields; ++field)
    fields_[static_cast<std::size_t>(field)].SetText(keypad_.Field(field));
  // `radios_` was filled in kRadios order, so one index serves both.
  for (std::size_t i = 0; i < radios_.size(); ++i) {
    const int id = DailyKeypad::kRadios[i];
    radios_[i].SetCheck(keypad_.Marked(id));
    radios_[i].EnableWindow(keypad_.Enabled(id));
  }
  const int target = keypad_.Target();
  // A target outside the keypad's fields leaves the dialog with no typing field, given as kNoId.
  SetTypingField(target >= 0 && target < kKeypadFields ? FieldText(target) : ControlId(kNoId));
}

void DailyBarDialog::OnDigit(int digit) {
  keypad_.Digit(digit);
  Show();
}

void DailyBarDialog::OnPoint() {
  keypad_.Point();
  Show();
}

void DailyBarDialog::OnClear() {
  keypad_.Clear();
  Show();
}

// Delete empties the entry like the Clear button; any other edit key takes back one step through
// Backspace.
void DailyBarDialog::OnEditKey(EditKey key) {
  if (key == EditKey::Delete) {
    OnClear();
    return;
  }
  keypad_.Backspace();
  Show();
}

void DailyBarDialog::OnRadio(int radioId) {
  keypad_.Click(radioId);
  Show();
}

void DailyBarDialog::Ok() {
  // The bar is stored before the window closes, so a caller that gets IDOK finds it in NewData.
  State().NewData = std::make_unique<DataList>(keypad_.Bar());
  CloseWindow(IDOK);
}

void DailyBarDialog::Cancel() { CloseWindow(IDCANCEL); }
