#include "marketdata/DailyMarketPickerDialog.h"

#include "base/ProgramState.h"
#include "marketdata/DailyBarDialog.h"
#include "marketdata/DailyEntry.h"
#include "platform/DirList.h"
#include "platform/Platform.h"

namespace {

using Control = DailyMarketPickerControl;

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_9", "Select Market", 0, 0, 143, 96, {}};
  t.Add(Control::Select, ControlKind::PushButton, "Select", 103, 22, 24, 14);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", 103, 65, 24, 14);
  t.Add(Control::Files, ControlKind::ListBox, "", 9, 47, 78, 32);
  // The frame shares the list's id; the list comes first, so the id means the list.
  t.Add(Control::Files, ControlKind::ShadedFrame, "", 2, 3, 140, 91);
  t.Add(kNoId, ControlKind::Text, "Market", 8, 12, 23, 8);
  t.Add(kNoId, ControlKind::Text, "Directories", 8, 36, 35, 8);
  t.Add(Control::Chosen, ControlKind::Text, "", 8, 22, 79, 10, kAlignLeft);
  t.Add(Control::Add, ControlKind::PushButton, "Add...", 103, 43, 24, 14, kDisabled);
  return t;
}

}  // namespace

const DialogTemplate& DailyMarketPickerTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

DailyMarketPickerDialog::DailyMarketPickerDialog(TWindow* parent)
    : TDialog(parent, DailyMarketPickerTemplate()), files_(this, Control::Files), chosen_(this, Control::Chosen) {
  BlankName(State().MarketName);
  Respond(Control::Select, Notify::Clicked, &DailyMarketPickerDialog::OnSelect);
  Respond(Control::Add, Notify::Any, &DailyMarketPickerDialog::OnAdd);
  DoubleClickActsAs(Control::Files, Control::Select);  // a double click on a file selects it
}

void DailyMarketPickerDialog::ListMarketFiles() {
  // A data directory that cannot be listed lists nothing, and says so once the dialog is on screen.
  if (!DlgDirList(*this, State().paths.dataDir, Control::Files, kNoId, DDL_FILES))
    unlisted_ = UnlistableDataDirectoryText(State().paths.dataDir);
}

void DailyMarketPickerDialog::SetupWindow() { ListMarketFiles(); }

void DailyMarketPickerDialog::FirstState() {
  chosen_.Clear();
  files_.ClearList();
  ListMarketFiles();
  EnableControl(Control::Add, false);
}

void DailyMarketPickerDialog::OnSelect() {
  if (files_.GetSelIndex() < 0) return;
  State().MarketName = files_.GetSelString();
  chosen_.SetText(State().MarketName);
  EnableControl(Control::Add, true);
}

void DailyMarketPickerDialog::OnAdd() {
  DailyBarDialog keypad(this);
  if (GetPlatform().ExecDialog(keypad) != IDOK) return;
  FirstState();
  ShowProblems(AddNewData(State(), GetPlatform()).problems);
}

void DailyMarketPickerDialog::Cancel() {
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}

void DailyMarketPickerDialog::AfterPaint() {
  if (unlisted_.empty()) return;
  const std::string text = std::move(unlisted_);
  unlisted_.clear();
  ShowRefusal(text);
}
