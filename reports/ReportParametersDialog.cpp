#include "reports/ReportParametersDialog.h"

#include <array>
#include <cstdint>

#include "base/ProgramState.h"
#include "reports/ParameterKeypad.h"

namespace {

constexpr int kFirstField = 108;
constexpr int kFirstDigit = 200;
constexpr int kClear = 210;

// The edit codes of `marker3`, each with its display field.
struct EditCode {
  int code;
  int field;
};
constexpr EditCode kEditCodes[] = {{1, 108}, {2, 109}, {4, 110}, {5, 111}, {6, 112}, {7, 113}, {8, 114}};

// The parameters in the order of their display fields, 108 to 114.
std::array<std::int16_t*, 7> Parameters(ProgramState& s) {
  return {&s.neutup, &s.neutdn, &s.sideup, &s.sidedwn, &s.strstd, &s.ststd, &s.stopstd};
}

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_17", "Reporting Parameters", 40, 30, 232, 172, {}};
  // The frames of the two limit pairs, then the frame of the whole upper part: a backend puts
  // each frame behind the controls in template order, so the last one ends up at the back.
  t.Add(kNoId, ControlKind::ShadedFrame, "", 14, 20, 150, 30);
  t.Add(kNoId, ControlKind::ShadedFrame, "", 14, 66, 150, 30);
  t.Add(kNoId, ControlKind::ShadedFrame, "", 2, 2, 228, 144);
  // The category group, in the order of the rows.
  t.Add(101, ControlKind::RadioButton, "Market State:", 8, 8, 100, 10, kGroup);
  t.Add(104, ControlKind::RadioButton, "Market Direction:", 8, 54, 100, 10);
  t.Add(107, ControlKind::RadioButton, "Strength Std. Dev.:", 8, 102, 112, 10);
  t.Add(115, ControlKind::RadioButton, "Neural Std. Dev.:", 8, 116, 112, 10);
  t.Add(116, ControlKind::RadioButton, "Stop Loss Std. Dev.:", 8, 130, 112, 10);
  // The two pairs of limits, each a group of its own.
  t.Add(102, ControlKind::RadioButton, "Neutral Upper Limit (%):", 18, 24, 112, 10, kGroup | kDisabled);
  t.Add(103, ControlKind::RadioButton, "Neutral Lower Limit (%):", 18, 36, 112, 10, kDisabled);
  t.Add(105, ControlKind::RadioButton, "Sideways Upper Limit (%):", 18, 70, 112, 10, kGroup | kDisabled);
  t.Add(106, ControlKind::RadioButton, "Sideways Lower Limit (%):", 18, 82, 112, 10, kDisabled);
  // The display fields, beside their buttons.
  const int fieldX = 132, fieldCx = 28;
  t.Add(108, ControlKind::Text, "", fieldX, 25, fieldCx, 9, kAlignRight);
  t.Add(109, ControlKind::Text, "", fieldX, 37, fieldCx, 9, kAlignRight);
  t.Add(110, ControlKind::Text, "", fieldX, 71, fieldCx, 9, kAlignRight);
  t.Add(111, ControlKind::Text, "", fieldX, 83, fieldCx, 9, kAlignRight);
  t.Add(112, ControlKind::Text, "", fieldX, 103, fieldCx, 9, kAlignRight);
  t.Add(113, ControlKind::Text, "", fieldX, 117, fieldCx, 9, kAlignRight);
  t.Add(114, ControlKind::Text, "", fieldX, 131, fieldCx, 9, kAlignRight);
  // The keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 Clear.
  static const char* const kDigitText[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const int keyX[3] = {174, 192, 210};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const int digit = 7 - 3 * row + column;
      t.Add(kFirstDigit + digit, ControlKind::PushButton, kDigitText[digit], keyX[column], 22 + 18 * row, 16, 14);
    }
  t.Add(kFirstDigit, ControlKind::PushButton, kDigitText[0], keyX[0], 76, 16, 14);
  t.Add(kClear, ControlKind::PushButton, "Clear", keyX[1], 76, 34, 14);
  t.Add(IDOK, ControlKind::DefPushButton, "Done", 72, 152, 40, 14);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", 120, 152, 40, 14);
  return t;
}

// Disables a pair of limit buttons and takes the mark off the one that has it.
void ClosePair(TRadioButton& first, TRadioButton& second) {
  first.EnableWindow(false);
  second.EnableWindow(false);
  if (first.GetCheck())
    first.Uncheck();
  else if (second.GetCheck())
    second.Uncheck();
}

}  // namespace

const DialogTemplate& ReportParametersTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

ReportParametersDialog::ReportParametersDialog(TWindow* parent, std::string_view)
    : TDialog(parent, ReportParametersTemplate()),
      Static108(this, 108),
      Static109(this, 109),
      Static110(this, 110),
      Static111(this, 111),
      Static112(this, 112),
      Static113(this, 113),
      Static114(this, 114),
      RadBut101(this, 101),
      RadBut102(this, 102),
      RadBut103(this, 103),
      RadBut104(this, 104),
      RadBut105(this, 105),
      RadBut106(this, 106),
      RadBut107(this, 107),
      RadBut115(this, 115),
      RadBut116(this, 116) {
  Respond(102, Notify::Clicked, &ReportParametersDialog::RTDIA_17102);
  Respond(103, Notify::Clicked, &ReportParametersDialog::RTDIA_17103);
  Respond(105, Notify::Clicked, &ReportParametersDialog::RTDIA_17105);
  Respond(106, Notify::Clicked, &ReportParametersDialog::RTDIA_17106);
  Respond(101, Notify::Clicked, &ReportParametersDialog::RTDIA_17101);
  Respond(104, Notify::Clicked, &ReportParametersDialog::RTDIA_17104);
  Respond(107, Notify::Clicked, &ReportParametersDialog::RTDIA_17107);
  Respond(200, Notify::Clicked, &ReportParametersDialog::RTDIA_17200);
  Respond(201, Notify::Clicked, &ReportParametersDialog::RTDIA_17201);
  Respond(202, Notify::Clicked, &ReportParametersDialog::RTDIA_17202);
  Respond(203, Notify::Clicked, &ReportParametersDialog::RTDIA_17203);
  Respond(204, Notify::Clicked, &ReportParametersDialog::RTDIA_17204);
  Respond(205, Notify::Clicked, &ReportParametersDialog::RTDIA_17205);
  Respond(206, Notify::Clicked, &ReportParametersDialog::RTDIA_17206);
  Respond(207, Notify::Clicked, &ReportParametersDialog::RTDIA_17207);
  Respond(208, Notify::Clicked, &ReportParametersDialog::RTDIA_17208);
  Respond(209, Notify::Clicked, &ReportParametersDialog::RTDIA_17209);
  Respond(kClear, Notify::Clicked, &ReportParametersDialog::RTDIA_17210);
  Respond(115, Notify::Clicked, &ReportParametersDialog::RTDIA_17115);
  Respond(116, Notify::Clicked, &ReportParametersDialog::RTDIA_17116);
}

ReportParametersDialog::~ReportParametersDialog() = default;

void ReportParametersDialog::SetupWindow() {
  ProgramState& state = State();
  state.marker3 = 6;
  RadBut107.Check();
  const auto fields = Fields();
  const auto parameters = Parameters(state);
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->SetText(KeypadText(*parameters[i]));
}

std::array<TStatic*, 7> ReportParametersDialog::Fields() {
  return {&Static108, &Static109, &Static110, &Static111, &Static112, &Static113, &Static114};
}

TStatic* ReportParametersDialog::EditedField() {
  for (const EditCode& edit : kEditCodes)
    if (edit.code == State().marker3) return Fields()[static_cast<std::size_t>(edit.field - kFirstField)];
  return nullptr;
}

// --- Categories ---

void ReportParametersDialog::LimitCategory(TRadioButton& first, TRadioButton& second, TRadioButton& otherFirst,
                                           TRadioButton& otherSecond, int code) {
  ClosePair(otherFirst, otherSecond);
  first.EnableWindow(true);
  second.EnableWindow(true);
  first.Check();
  State().marker3 = code;
}

void ReportParametersDialog::StdDevCategory(int code) {
  State().marker3 = code;
  ClosePair(RadBut105, RadBut106);
  ClosePair(RadBut102, RadBut103);
}

void ReportParametersDialog::RTDIA_17101() { LimitCategory(RadBut102, RadBut103, RadBut105, RadBut106, 1); }
void ReportParametersDialog::RTDIA_17104() { LimitCategory(RadBut105, RadBut106, RadBut102, RadBut103, 4); }
void ReportParametersDialog::RTDIA_17107() { StdDevCategory(6); }
void ReportParametersDialog::RTDIA_17115() { StdDevCategory(7); }
void ReportParametersDialog::RTDIA_17116() { StdDevCategory(8); }

// --- Limits ---

void ReportParametersDialog::Limit(int code) { State().marker3 = code; }

void ReportParametersDialog::RTDIA_17102() { Limit(1); }
void ReportParametersDialog::RTDIA_17103() { Limit(2); }
void ReportParametersDialog::RTDIA_17105() { Limit(4); }
void ReportParametersDialog::RTDIA_17106() { Limit(5); }

// --- Keypad ---

void ReportParametersDialog::Digit(int digit) {
  TStatic* field = EditedField();
  if (field != nullptr) field->SetText(KeypadAppend(field->GetText(), digit));
}

void ReportParametersDialog::RTDIA_17200() { Digit(0); }
void ReportParametersDialog::RTDIA_17201() { Digit(1); }
void ReportParametersDialog::RTDIA_17202() { Digit(2); }
void ReportParametersDialog::RTDIA_17203() { Digit(3); }
void ReportParametersDialog::RTDIA_17204() { Digit(4); }
void ReportParametersDialog::RTDIA_17205() { Digit(5); }
void ReportParametersDialog::RTDIA_17206() { Digit(6); }
void ReportParametersDialog::RTDIA_17207() { Digit(7); }
void ReportParametersDialog::RTDIA_17208() { Digit(8); }
void ReportParametersDialog::RTDIA_17209() { Digit(9); }

void ReportParametersDialog::RTDIA_17210() {
  TStatic* field = EditedField();
  if (field != nullptr) field->Clear();
}

// --- Done and Cancel ---

void ReportParametersDialog::Ok() {
  const auto fields = Fields();
  const auto parameters = Parameters(State());
  // No range or order check: a lower limit above its upper limit is the user's to choose.
  for (std::size_t i = 0; i < fields.size(); ++i) *parameters[i] = KeypadValue(fields[i]->GetText());
  CloseWindow(IDOK);
}

void ReportParametersDialog::Cancel() { CloseWindow(IDCANCEL); }
