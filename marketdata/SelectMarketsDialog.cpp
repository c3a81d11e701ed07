#include "marketdata/SelectMarketsDialog.h"

#include <string>
#include <vector>

#include "base/ProgramState.h"
#include "platform/DirList.h"

namespace {

using Control = SelectMarketsControl;

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_3", "Select Markets", 17, 90, 188, 100, {}};
  // The available files come first in the tab order: that is where a keyboard user starts.
  t.Add(Control::Available, ControlKind::ListBox, "", 88, 32, 49, 57);
  t.Add(Control::Add, ControlKind::PushButton, "Add", 156, 9, 24, 14);
  // Done is the confirming button, so Enter confirms once it is enabled.
  t.Add(IDOK, ControlKind::DefPushButton, "Done", 156, 43, 24, 14, kDisabled);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", 156, 76, 24, 14);
  t.Add(Control::Selected, ControlKind::ListBox, "", 18, 33, 51, 56);
  t.Add(kNoId, ControlKind::Text, "Markets Selected", 13, 22, 56, 8);
  t.Add(kNoId, ControlKind::Text, "Available", 87, 22, 32, 8);
  t.Add(Control::ButtonsFrame, ControlKind::ShadedFrame, "", 147, 0, 41, 100);
  t.Add(Control::ListsFrame, ControlKind::ShadedFrame, "", 1, 1, 146, 98);
  return t;
}

}  // namespace

const DialogTemplate& SelectMarketsTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

SelectMarketsDialog::SelectMarketsDialog(TWindow* parent)
    : TDialog(parent, SelectMarketsTemplate()),
      selected_(this, Control::Selected),
      available_(this, Control::Available) {
  Respond(Control::Add, Notify::Clicked, &SelectMarketsDialog::OnAdd);
  DoubleClickActsAs(Control::Available, Control::Add);  // a double click on an available file adds it
}

void SelectMarketsDialog::SetupWindow() {
  ProgramState& state = State();
  // A data directory that cannot be listed (deleted while the program ran) lists nothing, and says
  // so once the dialog is on screen.
  if (!DlgDirList(*this, state.paths.dataDir, Control::Available, kNoId, DDL_FILES))
    unlisted_ = UnlistableDataDirectoryText(state.paths.dataDir);
  if (state.Head != nullptr) CleanUpMarketList(state);
}

void SelectMarketsDialog::OnAdd() {
  // With nothing selected the list gives no text, and MarketName keeps what it held.
  const int n = available_.GetSelIndex();
  if (n < 0) return;
  ProgramState& state = State();
  state.MarketName = available_.GetSelString();
  available_.DeleteString(n);
  selected_.AddString(state.MarketName);
  EnableControl(IDOK, true);
}

void SelectMarketsDialog::Ok() {
  std::vector<std::string> markets;
  for (int c = 0; c < selected_.GetCount(); ++c) markets.push_back(selected_.GetString(c));
  SetMarketList(State(), markets);
  CloseWindow(IDOK);
}

void SelectMarketsDialog::Cancel() {
  if (State().Head != nullptr) CleanUpMarketList(State());
  CloseWindow(IDCANCEL);
}

void SelectMarketsDialog::AfterPaint() {
  if (unlisted_.empty()) return;
  const std::string text = std::move(unlisted_);
  unlisted_.clear();
  ShowRefusal(text);
}
