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
    : MarketPickerDialog(parent, DailyMarketPickerTemplate(),
                         {Control::Files, Control::Chosen, Control::Select, Control::Add, Notify::Any, true}) {}

void DailyMarketPickerDialog::FillList() {
  // A data directory that cannot be listed (deleted while the program ran) lists nothing, and
  // says so once the dialog is on screen.
  if (!DlgDirList(*this, State().paths.dataDir, Control::Files, kNoId, DDL_FILES))
    unlisted_ = UnlistableDataDirectoryText(State().paths.dataDir);
}

void DailyMarketPickerDialog::AfterPaint() {
  if (unlisted_.empty()) return;
  const std::string text = std::move(unlisted_);
  unlisted_.clear();
  ShowRefusal(text);
}

bool DailyMarketPickerDialog::OpenNext() {
  DailyBarDialog keypad(this);
  return GetPlatform().ExecDialog(keypad) == IDOK;
}

void DailyMarketPickerDialog::AfterNext() { ShowProblems(AddNewData(State(), GetPlatform()).problems); }
