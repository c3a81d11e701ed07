/*
 * Configures the shared market picker for plotting: the constructor hands the template and control
 * ids to MarketPickerDialog, and OpenNext runs the series dialog that follows the choice.
 */
#include "reports/GraphMarketPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/GraphSeriesDialog.h"

using Control = GraphMarketPickerControl;

// One static template, built on the first call. Attributes starts disabled, while Select can be
// pressed at once.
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

// The settings are matched by position and the four controls share one enum type, so swapping two
// of them would still compile.
GraphMarketPickerDialog::GraphMarketPickerDialog(TWindow* parent)
    : MarketPickerDialog(
          parent, GraphMarketPickerTemplate(),
          {Control::Markets, Control::Chosen, Control::Select, Control::Attributes, Notify::Any, false}) {}

// The series dialog is a local object with this picker as its parent, and is gone on return. Only
// IDOK gives true; any other result, such as a cancel, gives false.
bool GraphMarketPickerDialog::OpenNext() {
  GraphSeriesDialog graphs(this);
  return GetPlatform().ExecDialog(graphs) == IDOK;
}
