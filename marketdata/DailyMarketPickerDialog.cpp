#include "marketdata/DailyMarketPickerDialog.h"

#include "base/ProgramState.h"
#include "marketdata/DailyBarDialog.h"
#include "marketdata/DailyEntry.h"
#include "platform/DirList.h"
#include "platform/Platform.h"

namespace {

constexpr int kSelect = 110;
constexpr int kLabel = 111;
constexpr int kList = 112;
constexpr int kAdd = 113;

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_9", "Select Market", 0, 0, 143, 96, {}};
  t.Add(kSelect, ControlKind::PushButton, "Select", 103, 22, 24, 14);
  t.Add(IDCANCEL, ControlKind::PushButton, "Cancel", 103, 65, 24, 14);
  t.Add(kList, ControlKind::ListBox, "", 9, 47, 78, 32);
  // The frame shares the list's id; the list comes first, so the id means the list.
  t.Add(kList, ControlKind::ShadedFrame, "", 2, 3, 140, 91);
  t.Add(kNoId, ControlKind::Text, "Market", 8, 12, 23, 8);
  t.Add(kNoId, ControlKind::Text, "Directories", 8, 36, 35, 8);
  t.Add(kLabel, ControlKind::Text, "", 8, 22, 79, 10, kAlignLeft);
  t.Add(kAdd, ControlKind::PushButton, "Add...", 103, 43, 24, 14, kDisabled);
  return t;
}

}  // namespace

const DialogTemplate& DailyMarketPickerTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

DailyMarketPickerDialog::DailyMarketPickerDialog(TWindow* parent, std::string_view)
    : TDialog(parent, DailyMarketPickerTemplate()) {
  LBox112 = std::make_unique<TListBox>(this, kList);
  BlankName(State().MarketName);
  Static111 = std::make_unique<TStatic>(this, kLabel);
  Respond(kSelect, Notify::Clicked, &DailyMarketPickerDialog::RTDIA_9110);
  Respond(kAdd, Notify::Any, &DailyMarketPickerDialog::RTDIA_9113);
  DoubleClickActsAs(kList, kSelect);  // a double click on a file selects it
}

DailyMarketPickerDialog::~DailyMarketPickerDialog() = default;

void DailyMarketPickerDialog::ListMarketFiles() {
  // The listing may make the directory current and rewrite its path: it works on a copy.
  State().Temp_Path = State().PathBoxData.inputLineData;
  DlgDirList(*this, State().Temp_Path, kList, kNoId, DDL_FILES);
}

void DailyMarketPickerDialog::SetupWindow() { ListMarketFiles(); }

void DailyMarketPickerDialog::FirstState() {
  Static111->Clear();
  LBox112->ClearList();
  ListMarketFiles();
  EnableControl(kAdd, false);
}

void DailyMarketPickerDialog::RTDIA_9110() {
  if (LBox112->GetSelIndex() < 0) return;
  State().MarketName = LBox112->GetSelString();
  Static111->SetText(State().MarketName);
  EnableControl(kAdd, true);
}

void DailyMarketPickerDialog::RTDIA_9113() {
  DailyBarDialog keypad(this, "DIA_10");
  if (GetPlatform().ExecDialog(keypad) != IDOK) return;
  FirstState();
  ShowProblems(AddNewData(State(), GetPlatform()).problems);
}

void DailyMarketPickerDialog::Cancel() {
  BlankName(State().MarketName);
  CloseWindow(IDCANCEL);
}
