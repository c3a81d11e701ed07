#include "reports/BasicReportPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/BasicReportDialog.h"

namespace {

constexpr int kSelect = 110;
constexpr int kChosen = 111;
constexpr int kMarkets = 112;
constexpr int kView = 113;

// Laid out like the other market pickers.
DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_12", "Select Market", 18, 94, 183, 96, {}};
  t.Add(kNoId, ControlKind::ShadedFrame, "", 2, 3, 180, 91);
  t.Add(kNoId, ControlKind::Text, "Market", 8, 12, 23, 8);
  t.Add(kChosen, ControlKind::Text, "", 8, 22, 79, 10);
  t.Add(kNoId, ControlKind::Text, "Directories", 8, 36, 35, 8);
  t.Add(kMarkets, ControlKind::ListBox, "Markets", 9, 47, 78, 32);
  t.Add(kSelect, ControlKind::PushButton, "Select", 128, 13, 24, 14);
  t.Add(kView, ControlKind::PushButton, "View", 128, 42, 24, 14, kDisabled);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", 128, 71, 24, 14);
  return t;
}

}  // namespace

const DialogTemplate& BasicReportPickerTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

BasicReportPickerDialog::BasicReportPickerDialog(TWindow* parent, std::string_view)
    : TDialog(parent, BasicReportPickerTemplate()), LBox112(this, kMarkets), Static111(this, kChosen) {
  Respond(kView, Notify::Clicked, &BasicReportPickerDialog::RTDIA_12113);
  Respond(kSelect, Notify::Clicked, &BasicReportPickerDialog::RTDIA_12110);
  DoubleClickActsAs(kMarkets, kSelect);  // a double click on a market takes it
}

BasicReportPickerDialog::~BasicReportPickerDialog() = default;

void BasicReportPickerDialog::SetupWindow() {
  BlankName(State().MarketName);
  FillList();
}

void BasicReportPickerDialog::FillList() {
  const ProgramState& state = State();
  if (state.Head == nullptr) {
    ShowRefusal("No markets selected.");
    return;
  }
  for (const FileList* node = state.Head; node != nullptr; node = node->next) LBox112.AddString(node->FileName);
}

void BasicReportPickerDialog::RTDIA_12110() {
  if (LBox112.GetSelIndex() < 0) return;
  State().MarketName = LBox112.GetSelString();
  Static111.SetText(State().MarketName);
  EnableControl(kView, true);
}

void BasicReportPickerDialog::RTDIA_12113() {
  BasicReportDialog report(this, "DIA_13");
  if (GetPlatform().ExecDialog(report) != IDOK) return;
  Static111.Clear();
  LBox112.ClearList();
  EnableControl(kView, false);
  FillList();
}

void BasicReportPickerDialog::Cancel() {
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}
