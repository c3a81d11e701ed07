/*
 * Lets the user choose a market from the loaded file list and opens the basic report on it. The
 * choice travels through MarketName in the shared program state: OnSelect writes it, and the
 * report dialog reads and then blanks it. View is enabled only by a selection, and a report closed
 * with OK returns the picker to its starting state.
 */
#include "reports/BasicReportPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/BasicReportDialog.h"

using Control = BasicReportPickerControl;

// Laid out like the other market pickers.
const DialogTemplate& BasicReportPickerTemplate() {
  // View starts disabled because no market is chosen yet; OnSelect enables it.
  static const DialogTemplate dialog{
      .name = "DIA_12",
      .caption = "Select Market",
      .x = 18,
      .y = 94,
      .cx = 183,
      .cy = 96,
      .controls = {
          ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 2, .y = 3, .cx = 180, .cy = 91}),
          ControlAt(kNoId, ControlKind::Text, "Market", {.x = 8, .y = 12, .cx = 23, .cy = 8}),
          ControlAt(Control::Chosen, ControlKind::Text, "", {.x = 8, .y = 22, .cx = 79, .cy = 10}),
          ControlAt(kNoId, ControlKind::Text, "Directories", {.x = 8, .y = 36, .cx = 35, .cy = 8}),
          ControlAt(Control::Markets, ControlKind::ListBox, "Markets", {.x = 9, .y = 47, .cx = 78, .cy = 32}),
          ControlAt(Control::Select, ControlKind::PushButton, "Select", {.x = 128, .y = 13, .cx = 24, .cy = 14}),
          ControlAt(Control::View, ControlKind::PushButton, "View", {.x = 128, .y = 42, .cx = 24, .cy = 14}, kDisabled),
          ControlAt(IDCANCEL, ControlKind::PushButton, "Cancel", {.x = 128, .y = 71, .cx = 24, .cy = 14}),
      }};
  return dialog;
}

BasicReportPickerDialog::BasicReportPickerDialog(TWindow* parent)
    : TDialog(parent, BasicReportPickerTemplate()), markets_(this, Control::Markets), chosen_(this, Control::Chosen) {
  Respond(Control::View, Notify::Clicked, &BasicReportPickerDialog::OnView);
  Respond(Control::Select, Notify::Clicked, &BasicReportPickerDialog::OnSelect);
  DoubleClickActsAs(Control::Markets, Control::Select);  // a double click on a market takes it
}

BasicReportPickerDialog::~BasicReportPickerDialog() = default;

void BasicReportPickerDialog::SetupWindow() {
  // Clears a name left from earlier use, so that a report can only follow a choice made here.
  BlankName(State().MarketName);
  FillList();
}

// Appends to the list box without emptying it, so a caller that refills must clear it first.
void BasicReportPickerDialog::FillList() {
  const ProgramState& state = State();
  if (state.Head == nullptr) {
    ShowRefusal("No markets selected.");
    return;
  }
  for (const FileList* node = state.Head; node != nullptr; node = node->next) markets_.AddString(node->FileName);
}

void BasicReportPickerDialog::OnSelect() {
  // A negative index means that nothing is selected; an earlier choice then stays as it was.
  if (markets_.GetSelIndex() < 0) return;
  State().MarketName = markets_.GetSelString();
  chosen_.SetText(State().MarketName);
  EnableControl(Control::View, true);
}

void BasicReportPickerDialog::OnView() {
  BasicReportDialog report(this);
  if (GetPlatform().ExecDialog(report) != IDOK) return;
  // The report has used up the choice, so its text and the View button are reset with it. The list
  // is cleared before FillList, which would otherwise add each market a second time.
  chosen_.Clear();
  markets_.ClearList();
  EnableControl(Control::View, false);
  FillList();
}

// Blanks the name before closing, so that a choice given up here does not stay in the shared
// state.
void BasicReportPickerDialog::Cancel() {
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}
