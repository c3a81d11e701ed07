#include "reports/CorrelationPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/GraphLookup.h"

namespace {
constexpr int kView = IDOK;
constexpr int kUse = 102;
}  // namespace

const DialogTemplate& CorrelationPickerTemplate() {
  static const DialogTemplate dialog{"DIA_14",
                                     "Correlation",
                                     0,
                                     0,
                                     185,
                                     92,
                                     {
                                         {kView, ControlKind::PushButton, "View", 14, 68, 24, 14, kDisabled},
                                         {kUse, ControlKind::PushButton, "Use", 57, 68, 24, 14},
                                         {IDCANCEL, ControlKind::PushButton, "Cancel", 100, 68, 24, 14},
                                         {110, ControlKind::Text, "", 112, 13, 67, 9, kAlignLeft},
                                         {111, ControlKind::Text, "", 112, 40, 67, 9, kAlignLeft},
                                         {kNoId, ControlKind::Text, "Market 1:", 112, 4, 32, 8},
                                         {kNoId, ControlKind::Text, "Market 2:", 112, 31, 33, 8},
                                         {103, ControlKind::ShadedFrame, "", 2, 61, 182, 29},
                                         {104, ControlKind::ListBox, "", 14, 9, 72, 41},
                                         {105, ControlKind::ShadedFrame, "", 2, 2, 98, 57},
                                     }};
  return dialog;
}

CorrelationPickerDialog::CorrelationPickerDialog(TWindow* parent, std::string_view)
    : TDialog(parent, CorrelationPickerTemplate()), LBox104(this, 104), Static110(this, 110), Static111(this, 111) {
  Respond(kUse, Notify::Clicked, &CorrelationPickerDialog::RTDIA_14102);
  Respond(kView, Notify::Clicked, &CorrelationPickerDialog::Ok);  // "View" acts on every notification of its button
}

void CorrelationPickerDialog::SetupWindow() { FillList(true); }

void CorrelationPickerDialog::FillList(bool tellWhenEmpty) {
  ProgramState& state = State();
  if (state.Head == nullptr) {
    if (tellWhenEmpty) ShowRefusal("No markets selected.");
    return;
  }
  for (FileList* file = state.Head; file != nullptr; file = file->next) LBox104.AddString(MarketOfFile(file->FileName));
}

void CorrelationPickerDialog::FirstState() {
  State().count = 0;
  Static110.Clear();
  Static111.Clear();
  LBox104.ClearList();
  FillList(false);
  EnableControl(kView, false);
  EnableControl(kUse, true);
}

void CorrelationPickerDialog::RTDIA_14102() {
  ProgramState& state = State();
  const int selected = LBox104.GetSelIndex();
  state.Temp_File = LBox104.GetSelString();
  if (selected < 0) return;
  LBox104.DeleteString(selected);
  if (state.count == 0) {
    Static110.SetText(state.Temp_File);
    state.count = 1;
    return;
  }
  Static111.SetText(state.Temp_File);
  EnableControl(kView, true);
  EnableControl(kUse, false);
  state.count = 0;
  const std::string market1 = Static110.GetText();
  const std::string market2 = Static111.GetText();
  state.CorrLine = FindCorrelation(state.HeadLine, market1, market2);
  // With no record, or a record whose markets were not analysed, there is no chart to view:
  // the pick starts again.
  if (state.CorrLine == nullptr || FindAnalysis(state.HeadFile, state.CorrLine->member1) == nullptr ||
      FindAnalysis(state.HeadFile, state.CorrLine->member2) == nullptr) {
    ShowRefusal("OOPS!");
    FirstState();
  }
}

void CorrelationPickerDialog::Ok() {
  CorrelationChartDialog chart(this, "DIA_15");
  if (GetPlatform().ExecDialog(chart) == IDOK) FirstState();
}

void CorrelationPickerDialog::Cancel() {
  State().count = 0;
  CloseWindow(IDCANCEL);
}
