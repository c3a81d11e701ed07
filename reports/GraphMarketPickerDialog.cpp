#include "reports/GraphMarketPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/GraphSeriesDialog.h"

namespace {
constexpr int kSelect = 110;
constexpr int kAttributes = 111;
}  // namespace

const DialogTemplate& GraphMarketPickerTemplate() {
  static const DialogTemplate dialog{
      "DIA_8",
      "Select Market to Plot",
      0,
      0,
      183,
      96,
      {
          {kSelect, ControlKind::PushButton, "Select", 128, 13, 24, 14},
          {kAttributes, ControlKind::PushButton, "Attributes...", 119, 42, 44, 14, kDisabled},
          {IDCANCEL, ControlKind::PushButton, "Cancel", 128, 71, 24, 14},
          {112, ControlKind::ListBox, "", 9, 47, 78, 32},
          {113, ControlKind::ShadedFrame, "", 2, 3, 180, 91},
          {kNoId, ControlKind::Text, "Market", 8, 12, 23, 8},
          {kNoId, ControlKind::Text, "Directories", 8, 36, 35, 8},
          {114, ControlKind::Text, "", 8, 22, 79, 10, kAlignLeft},
      }};
  return dialog;
}

GraphMarketPickerDialog::GraphMarketPickerDialog(TWindow* parent, std::string_view)
    : TDialog(parent, GraphMarketPickerTemplate()), LBox112(this, 112), Static114(this, 114) {
  Respond(kSelect, Notify::Clicked, &GraphMarketPickerDialog::RTDIA_8110);
  Respond(kAttributes, Notify::Any, &GraphMarketPickerDialog::RTDIA_8111);
  BlankName(State().MarketName);
}

void GraphMarketPickerDialog::SetupWindow() { FillList(); }

void GraphMarketPickerDialog::FillList() {
  const ProgramState& state = State();
  if (state.Head == nullptr) {
    ShowRefusal("No markets selected.");
    return;
  }
  for (const FileList* file = state.Head; file != nullptr; file = file->next) LBox112.AddString(file->FileName);
}

void GraphMarketPickerDialog::RTDIA_8110() {
  if (LBox112.GetSelIndex() < 0) return;
  // The name is kept whole: a shortened name would name another market.
  State().MarketName = LBox112.GetSelString();
  Static114.SetText(State().MarketName);
  EnableControl(kAttributes, true);
}

// Acts on every notification of its button.
void GraphMarketPickerDialog::RTDIA_8111() {
  GraphSeriesDialog graphs(this, "DIA_2");
  if (GetPlatform().ExecDialog(graphs) != IDOK) return;
  Static114.Clear();
  LBox112.ClearList();
  EnableControl(kAttributes, false);
  FillList();
}

void GraphMarketPickerDialog::Cancel() {
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}
