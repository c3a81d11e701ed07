#include "marketdata/SelectMarketsDialog.h"

#include "base/ProgramState.h"
#include "platform/DirList.h"

namespace {

constexpr int kAdd = 101;
constexpr int kSelected = 104;
constexpr int kAvailable = 105;

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_3", "Select Markets", 17, 90, 188, 100, {}};
  // The available files come first in the tab order: that is where a keyboard user starts.
  t.Add(kAvailable, ControlKind::ListBox, "", 88, 32, 49, 57);
  t.Add(kAdd, ControlKind::PushButton, "Add", 156, 9, 24, 14);
  // Done is the confirming button, so Enter confirms once it is enabled.
  t.Add(IDOK, ControlKind::DefPushButton, "Done", 156, 43, 24, 14, kDisabled);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", 156, 76, 24, 14);
  t.Add(kSelected, ControlKind::ListBox, "", 18, 33, 51, 56);
  t.Add(kNoId, ControlKind::Text, "Markets Selected", 13, 22, 56, 8);
  t.Add(kNoId, ControlKind::Text, "Available", 87, 22, 32, 8);
  t.Add(107, ControlKind::ShadedFrame, "", 147, 0, 41, 100);
  t.Add(109, ControlKind::ShadedFrame, "", 1, 1, 146, 98);
  return t;
}

}  // namespace

const DialogTemplate& SelectMarketsTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

SelectMarketsDialog::SelectMarketsDialog(TWindow* parent, std::string_view)
    : TDialog(parent, SelectMarketsTemplate()), LBox104(this, kSelected), LBox105(this, kAvailable) {
  Respond(kAdd, Notify::Clicked, &SelectMarketsDialog::RTDIA_3101);
  DoubleClickActsAs(kAvailable, kAdd);  // a double click on an available file adds it
}

void SelectMarketsDialog::SetupWindow() {
  ProgramState& state = State();
  state.Temp_Path = state.PathBoxData.inputLineData;
  // A data directory that does not exist lists nothing, and nothing is said about it.
  DlgDirList(*this, state.Temp_Path, kAvailable, kNoId, DDL_FILES);
  if (state.Head != nullptr) CleanUp();
}

void SelectMarketsDialog::RTDIA_3101() {
  // With nothing selected the list gives no text, and MarketName keeps what it held.
  const int n = LBox105.GetSelIndex();
  if (n < 0) return;
  ProgramState& state = State();
  state.MarketName = LBox105.GetSelString();
  LBox105.DeleteString(n);
  LBox104.AddString(state.MarketName);
  EnableControl(IDOK, true);
}

void SelectMarketsDialog::Ok() {
  ProgramState& state = State();
  const int n = LBox104.GetCount();
  for (int c = 0; c < n; ++c) {
    FileList* node = state.NewFileNode();
    node->FileName = LBox104.GetString(c);
    node->next = nullptr;
    if (c == 0)
      state.Head = node;
    else
      state.FoundFile->next = node;
    state.FoundFile = node;
  }
  CloseWindow(IDOK);
}

void SelectMarketsDialog::Cancel() {
  if (State().Head != nullptr) CleanUp();
  CloseWindow(IDCANCEL);
}

void SelectMarketsDialog::CleanUp() { CleanUpMarketList(State()); }
