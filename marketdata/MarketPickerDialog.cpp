/*
 * Drives a picker dialog whose list and follow-up dialog come from derived classes. Select copies
 * the highlighted name into the shared program state, where OpenNext finds it, and only then
 * enables the next button.
 */
#include "marketdata/MarketPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"

MarketPickerDialog::MarketPickerDialog(TWindow* parent, const DialogTemplate& layout, const Controls& controls)
    : TDialog(parent, layout), controls_(controls), list_(this, controls.list), chosen_(this, controls.chosen) {
  BlankName(State().MarketName);
  Respond(controls.select, Notify::Clicked, &MarketPickerDialog::OnSelect);
  Respond(controls.next, controls.nextOn, &MarketPickerDialog::OnNext);
  if (controls.doubleClickSelects) DoubleClickActsAs(controls.list, controls.select);
}

void MarketPickerDialog::SetupWindow() { FillList(); }

void MarketPickerDialog::ListSelectedMarkets() {
  const ProgramState& state = State();
  if (state.Head == nullptr) {
    ShowRefusal("No markets selected.");
    return;
  }
  for (const FileList* node = state.Head; node != nullptr; node = node->next) list_.AddString(node->FileName);
}

void MarketPickerDialog::OnSelect() {
  // A negative index means nothing is highlighted; an earlier choice then stays as it was.
  if (list_.GetSelIndex() < 0) return;
  // The name is kept whole: a shortened name would name another market.
  State().MarketName = list_.GetSelString();
  chosen_.SetText(State().MarketName);
  EnableControl(controls_.next, true);
}

void MarketPickerDialog::OnNext() {
  // Without an OK from the next dialog, the list and the chosen name stay, so the user can try
  // again.
  if (!OpenNext()) return;
  chosen_.Clear();
  // FillList expects an empty list; without this the files would be listed twice.
  list_.ClearList();
  EnableControl(controls_.next, false);
  FillList();
  AfterNext();
}

void MarketPickerDialog::Cancel() {
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}
