/*
 * Describes the market picker's window and hands its control ids to MarketPickerDialog, which runs
 * the choosing. What this code adds is the next step: OpenNext opens the basic report over the
 * picker and passes on how it was closed.
 */
#include "reports/BasicReportPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/BasicReportDialog.h"

using Control = BasicReportPickerControl;

// Laid out like the other market pickers.
const DialogTemplate& BasicReportPickerTemplate() {
  // One shared template, built on first use. View starts out disabled in it.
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

// The braced list tells the base class which control plays which part, so its order matters: list,
// chosen name, Select, then View.
BasicReportPickerDialog::BasicReportPickerDialog(TWindow* parent)
    : MarketPickerDialog(parent, BasicReportPickerTemplate(),
                         {Control::Markets, Control::Chosen, Control::Select, Control::View, Notify::Clicked, true}) {}

bool BasicReportPickerDialog::OpenNext() {
  // The report dialog is a local object, so it lasts just for the ExecDialog call; true means that
  // it was closed with OK.
  BasicReportDialog report(this);
  return GetPlatform().ExecDialog(report) == IDOK;
}
