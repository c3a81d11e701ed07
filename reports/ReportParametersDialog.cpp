/*
 * Edits the seven report limits with radio buttons and a keypad. Choosing a parameter puts its
 * edit code into the shared marker3, and each key then acts on the field whose row holds that
 * code. The field texts are the working copy: SetupWindow fills them from the limits, and nothing
 * is written back before Ok. A row's index in kRows also addresses buttons_ and fields_, so the
 * three must keep the same order, with the two limit pairs first.
 */
#include "reports/ReportParametersDialog.h"

#include <string>
#include "base/ProgramState.h"

#include "reports/ParameterKeypad.h"

using Control = ReportParametersControl;

namespace {

struct Point {
  int x, y;
};

// The parameters in the order of their display fields. The edit code is what `marker3` holds
// while the keypad edits the parameter; the field stands beside the button, a unit lower.
struct ParameterRow {
  ReportParameter parameter;
  Control button;
  Control field;
  // Not the row number: 3 is unused, so row 2 has code 4. Go from code to row by searching, as
  // EditedField does.
  int editCode;
  Point at;  // of the button
};
constexpr ParameterRow kRows[] = {
    {.parameter = ReportParameter::NeutralUpper,
     .button = Control::NeutralUpper,
     .field = Control::NeutralUpperField,
     .editCode = 1,
     .at = {.x = 18, .y = 24}},
    {.parameter = ReportParameter::NeutralLower,
     .button = Control::NeutralLower,
     .field = Control::NeutralLowerField,
     .editCode = 2,
     .at = {.x = 18, .y = 36}},
    {.parameter = ReportParameter::SidewaysUpper,
     .button = Control::SidewaysUpper,
     .field = Control::SidewaysUpperField,
     .editCode = 4,
     .at = {.x = 18, .y = 70}},
    {.parameter = ReportParameter::SidewaysLower,
     .button = Control::SidewaysLower,
     .field = Control::SidewaysLowerField,
     .editCode = 5,
     .at = {.x = 18, .y = 82}},
    {.parameter = ReportParameter::Strength,
     .button = Control::Strength,
     .field = Control::StrengthField,
     .editCode = 6,
     .at = {.x = 8, .y = 102}},
    {.parameter = ReportParameter::Neural,
     .button = Control::Neural,
     .field = Control::NeuralField,
     .editCode = 7,
     .at = {.x = 8, .y = 116}},
    {.parameter = ReportParameter::StopLoss,
     .button = Control::StopLoss,
     .field = Control::StopLossField,
     .editCode = 8,
     .at = {.x = 8, .y = 130}},
};
// A pair is named by its first row, the upper limit; ClosePair and OpenPair take the next row as
// the lower one.
constexpr std::size_t kNeutralPair = 0;   // rows 0 and 1
constexpr std::size_t kSidewaysPair = 2;  // rows 2 and 3
// Rows from here on are single parameters without a pair; the value is also the number of limit
// rows before them.
constexpr std::size_t kFirstDeviation = 4;
// The row being edited when the dialog opens.
constexpr std::size_t kStrengthRow = 4;

ControlTemplate Button(ControlId id, const char* text, Point at, int width, unsigned style = 0) {
  return ControlAt(id, ControlKind::RadioButton, text, {.x = at.x, .y = at.y, .cx = width, .cy = 10}, style);
}

ControlTemplate Key(ControlId id, const char* text, Point at, int width) {
  return ControlAt(id, ControlKind::PushButton, text, {.x = at.x, .y = at.y, .cx = width, .cy = 14});
}

DialogTemplate MakeTemplate() {
  // The frames of the two limit pairs, then the frame of the whole upper part: a backend puts
  // each frame behind the controls in template order, so the last one ends up at the back.
  DialogTemplate t{.name = "DIA_17",
                   .caption = "Reporting Parameters",
                   .x = 40,
                   .y = 30,
                   .cx = 232,
                   .cy = 172,
                   .controls = {
                       ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 14, .y = 20, .cx = 150, .cy = 30}),
                       ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 14, .y = 66, .cx = 150, .cy = 30}),
                       ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 2, .y = 2, .cx = 228, .cy = 144}),
                   }};
  // The category group, in the order of the rows.
  t.controls.push_back(Button(Control::MarketState, "Market State:", {.x = 8, .y = 8}, 100, kGroup));
  t.controls.push_back(Button(Control::MarketDirection, "Market Direction:", {.x = 8, .y = 54}, 100));
  // The single parameters belong to the category group, where choosing one takes the mark off the
  // others. They are therefore added before the limits, although they come after them in kRows.
  for (std::size_t row = kFirstDeviation; row < std::size(kRows); ++row)
    t.controls.push_back(Button(kRows[row].button, InfoOf(kRows[row].parameter).caption, kRows[row].at, 112));
  // The two pairs of limits, each a group of its own.
  for (std::size_t row = 0; row < kFirstDeviation; ++row) {
    // Rows 0 and 2 each begin a group, and rows 1 and 3 join it. All four start disabled, because
    // the dialog opens on Strength and a limit can be chosen only after its category.
    const unsigned group = row == kNeutralPair || row == kSidewaysPair ? kGroup : 0u;
    t.controls.push_back(
        Button(kRows[row].button, InfoOf(kRows[row].parameter).caption, kRows[row].at, 112, group | kDisabled));
  }
  // The display fields, beside their buttons.
  for (const ParameterRow& row : kRows)
    t.controls.push_back(
        ControlAt(row.field, ControlKind::Text, "", {.x = 132, .y = row.at.y + 1, .cx = 28, .cy = 9}, kAlignRight));
  // The keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 Clear.
  static const char* const kDigitText[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const int keyX[3] = {174, 192, 210};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // The top row holds the highest digits: row 0, column 0 gives 7; row 1, column 2 gives 7 - 3
      // + 2 = 6; row 2, column 0 gives 1.
      const int digit = 7 - 3 * row + column;
      t.controls.push_back(Key(DigitKey(digit), kDigitText[digit], {.x = keyX[column], .y = 22 + 18 * row}, 16));
    }
  // The fourth key row, at 22 + 18 * 3 = 76.
  t.controls.push_back(Key(DigitKey(0), kDigitText[0], {.x = keyX[0], .y = 76}, 16));
  // Spans the second and third columns: 192 + 34 = 226, the right edge of the keys at 210 that are
  // 16 wide.
  t.controls.push_back(Key(Control::Clear, "Clear", {.x = keyX[1], .y = 76}, 34));
  t.controls.push_back(ControlAt(IDOK, ControlKind::DefPushButton, "Done", {.x = 72, .y = 152, .cx = 40, .cy = 14}));
  t.controls.push_back(
      ControlAt(IDCANCEL, ControlKind::PushButton, "Cancel", {.x = 120, .y = 152, .cx = 40, .cy = 14}));
  return t;
}

}  // namespace

const DialogTemplate& ReportParametersTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

ReportParametersDialog::ReportParametersDialog(TWindow* parent) : TDialog(parent, ReportParametersTemplate()) {
  // Filled in table order, so that buttons_[row] and fields_[row] belong to kRows[row].
  for (const ParameterRow& row : kRows) {
    buttons_.emplace_back(this, row.button);
    fields_.emplace_back(this, row.field);
  }
  Respond(Control::MarketState, Notify::Clicked, &ReportParametersDialog::OnMarketState);
  Respond(Control::MarketDirection, Notify::Clicked, &ReportParametersDialog::OnMarketDirection);
  // The handlers capture the row by value, since they run long after this loop has ended. Limits
  // only move the editing, while single parameters also close both pairs.
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    if (row < kFirstDeviation)
      Respond(kRows[row].button, Notify::Clicked, [this, row] { OnLimit(row); });
    else
      Respond(kRows[row].button, Notify::Clicked, [this, row] { OnStandardDeviation(row); });
  }
  for (int digit = 0; digit <= 9; ++digit) Respond(DigitKey(digit), Notify::Clicked, [this, digit] { OnDigit(digit); });
  Respond(Control::Clear, Notify::Clicked, &ReportParametersDialog::OnClear);
}

ReportParametersDialog::~ReportParametersDialog() = default;

void ReportParametersDialog::SetupWindow() {
  ProgramState& state = State();
  // The code, the marked button and the typing field must name the same parameter, so all three
  // are set here; ShowEditedField comes last because it looks the field up by marker3.
  state.marker3 = kRows[kStrengthRow].editCode;
  buttons_[kStrengthRow].Check();
  for (std::size_t row = 0; row < std::size(kRows); ++row)
    fields_[row].SetText(KeypadText(ParameterOf(state.limits, kRows[row].parameter)));
  ShowEditedField();
}

// Finds the field whose row holds the code in marker3, or null if no row does, so callers must
// test the result. The pointer is to an element of fields_ and is not the caller's to delete.
TStatic* ReportParametersDialog::EditedField() {
  for (std::size_t row = 0; row < std::size(kRows); ++row)
    if (kRows[row].editCode == State().marker3) return &fields_[row];
  return nullptr;
}

// Must follow each change of marker3; otherwise the typing field would stay on the previous
// parameter while the keypad already edits the new one.
void ReportParametersDialog::ShowEditedField() {
  const TStatic* field = EditedField();
  SetTypingField(field != nullptr ? ControlId(field->Id()) : ControlId(kNoId));
}

// Disables a pair of limit buttons and takes the mark off the one that has it.
void ReportParametersDialog::ClosePair(std::size_t first) {
  TRadioButton& upper = buttons_[first];
  TRadioButton& lower = buttons_[first + 1];
  upper.EnableWindow(false);
  lower.EnableWindow(false);
  // The two buttons share a group and so carry at most one mark, which is why the lower is looked
  // at only when the upper has none.
  if (upper.GetCheck())
    upper.Uncheck();
  else if (lower.GetCheck())
    lower.Uncheck();
}

// Makes one pair of limits available and starts editing its upper limit. Going from Market State
// to Market Direction disables rows 0 and 1, enables and marks rows 2 and 3's first button, and
// moves marker3 from a code of the old pair to 4.
void ReportParametersDialog::OpenPair(std::size_t first, std::size_t otherFirst) {
  ClosePair(otherFirst);
  buttons_[first].EnableWindow(true);
  buttons_[first + 1].EnableWindow(true);
  buttons_[first].Check();
  State().marker3 = kRows[first].editCode;
  ShowEditedField();
}

void ReportParametersDialog::OnMarketState() { OpenPair(kNeutralPair, kSidewaysPair); }
void ReportParametersDialog::OnMarketDirection() { OpenPair(kSidewaysPair, kNeutralPair); }

void ReportParametersDialog::OnStandardDeviation(std::size_t row) {
  State().marker3 = kRows[row].editCode;
  // Either pair may be open at this point, so both are closed; for one already closed this changes
  // nothing.
  ClosePair(kSidewaysPair);
  ClosePair(kNeutralPair);
  ShowEditedField();
}

// Moves the editing within the open pair. No pair is opened or closed, since a limit button can be
// clicked only while its own pair is enabled.
void ReportParametersDialog::OnLimit(std::size_t row) {
  State().marker3 = kRows[row].editCode;
  ShowEditedField();
}

void ReportParametersDialog::OnDigit(int digit) {
  TStatic* field = EditedField();
  // The new text is computed from the number shown, so "0" followed by 5 becomes "5" without a
  // leading zero, and an empty field behaves like 0.
  if (field != nullptr) field->SetText(KeypadAppend(field->GetText(), digit));
}

void ReportParametersDialog::OnClear() {
  TStatic* field = EditedField();
  // Leaves the field empty rather than at "0"; Ok would store it as 0.
  if (field != nullptr) field->Clear();
}

// Delete empties the edited field, and any other edit key takes off its last character.
void ReportParametersDialog::OnEditKey(EditKey key) {
  TStatic* field = EditedField();
  if (field == nullptr) return;
  if (key == EditKey::Delete) {
    field->Clear();
    return;
  }
  std::string text = field->GetText();
  // Works on the text, not the number: "125" becomes "12", and "-5" becomes "-", which reads as 0
  // when the next digit is added or Ok is pressed. An empty text has nothing to remove.
  if (!text.empty()) text.pop_back();
  field->SetText(text);
}

// Stores all seven fields, not just the edited one, and does so before the window closes, while
// the controls still hold their texts.
void ReportParametersDialog::Ok() {
  ProgramState& state = State();
  // No range or order check: a lower limit above its upper limit is the user's to choose.
  for (std::size_t row = 0; row < std::size(kRows); ++row)
    ParameterOf(state.limits, kRows[row].parameter) = KeypadValue(fields_[row].GetText());
  CloseWindow(IDOK);
}
