/*
 * Lets the user take one file of the market list and carries it in the shared MarketName to the
 * choice of series. "Select" stores the name and enables "Attributes...", which opens
 * GraphSeriesDialog; an OK there clears the pick and refills the list. Cancel blanks the name
 * before closing.
 */
#include "reports/GraphMarketPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/GraphSeriesDialog.h"

using Control = GraphMarketPickerControl;

// "Attributes..." starts disabled, so the choice of series opens only after a market has been
// taken.
const DialogTemplate& GraphMarketPickerTemplate() {
  static const DialogTemplate dialog{
      .name = "DIA_8",
      .caption = "Select Market to Plot",
      .cx = 183,
      .cy = 96,
      .controls = {
          ControlAt(Control::Select, ControlKind::PushButton, "Select", {.x = 128, .y = 13, .cx = 24, .cy = 14}),
          ControlAt(Control::Attributes, ControlKind::PushButton, "Attributes...",
                    {.x = 119, .y = 42, .cx = 44, .cy = 14}, kDisabled),
          ControlAt(IDCANCEL, ControlKind::PushButton, "Cancel", {.x = 128, .y = 71, .cx = 24, .cy = 14}),
          ControlAt(Control::Markets, ControlKind::ListBox, "", {.x = 9, .y = 47, .cx = 78, .cy = 32}),
          ControlAt(Control::Frame, ControlKind::ShadedFrame, "", {.x = 2, .y = 3, .cx = 180, .cy = 91}),
          ControlAt(kNoId, ControlKind::Text, "Market", {.x = 8, .y = 12, .cx = 23, .cy = 8}),
          ControlAt(kNoId, ControlKind::Text, "Directories", {.x = 8, .y = 36, .cx = 35, .cy = 8}),
          ControlAt(Control::Chosen, ControlKind::Text, "", {.x = 8, .y = 22, .cx = 79, .cy = 10}, kAlignLeft),
      }};
  return dialog;
}

GraphMarketPickerDialog::GraphMarketPickerDialog(TWindow* parent)
    : TDialog(parent, GraphMarketPickerTemplate()), markets_(this, Control::Markets), chosen_(this, Control::Chosen) {
  Respond(Control::Select, Notify::Clicked, &GraphMarketPickerDialog::OnSelect);
  Respond(Control::Attributes, Notify::Any, &GraphMarketPickerDialog::OnAttributes);
  BlankName(State().MarketName);
}

void GraphMarketPickerDialog::SetupWindow() { FillList(); }

// Appends to the list, so it must be empty beforehand. With no markets it shows the message, on
// opening and on a refill alike.
void GraphMarketPickerDialog::FillList() {
  const ProgramState& state = State();
  if (state.Head == nullptr) {
    ShowRefusal("No markets selected.");
    return;
  }
  // Lists whole file names, extension included, as MarketName takes the selected text unchanged.
  for (const FileList* file = state.Head; file != nullptr; file = file->next) markets_.AddString(file->FileName);
}

void GraphMarketPickerDialog::OnSelect() {
  // With nothing selected, an earlier choice and the state of the buttons stay as they were.
  if (markets_.GetSelIndex() < 0) return;
  // The name is kept whole: a shortened name would name another market.
  State().MarketName = markets_.GetSelString();
  chosen_.SetText(State().MarketName);
  EnableControl(Control::Attributes, true);
}

void GraphMarketPickerDialog::OnAttributes() {
  GraphSeriesDialog graphs(this);
  // With another result the chosen market stays shown and "Attributes..." enabled, so the choice
  // of series can be opened again at once.
  if (GetPlatform().ExecDialog(graphs) != IDOK) return;
  chosen_.Clear();
  // Must come before FillList, or each market would be listed twice.
  markets_.ClearList();
  EnableControl(Control::Attributes, false);
  FillList();
}

void GraphMarketPickerDialog::Cancel() {
  // Blanked before the window closes, so that no market counts as chosen once the dialog has
  // ended.
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}
