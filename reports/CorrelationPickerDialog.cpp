/*
 * Collects two market names, one per "Use", and turns them into the correlation record that the
 * chart dialog reads from CorrLine. The first pick only fills a name; the second looks up the
 * record and either leaves "View" enabled or starts the pick again. The texts of the two name
 * controls hold the pair between the clicks. FirstState brings the dialog back to its opening
 * state after a failed lookup or a chart closed with OK.
 */
#include "reports/CorrelationPickerDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/CorrelationChartDialog.h"
#include "reports/GraphLookup.h"

using Control = CorrelationPickerControl;

// "View" starts disabled and "Use" enabled, the same state that FirstState restores; keep the two
// in step.
const DialogTemplate& CorrelationPickerTemplate() {
  static const DialogTemplate dialog{
      .name = "DIA_14",
      .caption = "Correlation",
      .cx = 185,
      .cy = 92,
      .controls = {
          ControlAt(Control::View, ControlKind::PushButton, "View", {.x = 14, .y = 68, .cx = 24, .cy = 14}, kDisabled),
          ControlAt(Control::Use, ControlKind::PushButton, "Use", {.x = 57, .y = 68, .cx = 24, .cy = 14}),
          ControlAt(IDCANCEL, ControlKind::PushButton, "Cancel", {.x = 100, .y = 68, .cx = 24, .cy = 14}),
          ControlAt(Control::FirstMarket, ControlKind::Text, "", {.x = 112, .y = 13, .cx = 67, .cy = 9}, kAlignLeft),
          ControlAt(Control::SecondMarket, ControlKind::Text, "", {.x = 112, .y = 40, .cx = 67, .cy = 9}, kAlignLeft),
          ControlAt(kNoId, ControlKind::Text, "Market 1:", {.x = 112, .y = 4, .cx = 32, .cy = 8}),
          ControlAt(kNoId, ControlKind::Text, "Market 2:", {.x = 112, .y = 31, .cx = 33, .cy = 8}),
          ControlAt(Control::ButtonFrame, ControlKind::ShadedFrame, "", {.x = 2, .y = 61, .cx = 182, .cy = 29}),
          ControlAt(Control::Markets, ControlKind::ListBox, "", {.x = 14, .y = 9, .cx = 72, .cy = 41}),
          ControlAt(Control::ListFrame, ControlKind::ShadedFrame, "", {.x = 2, .y = 2, .cx = 98, .cy = 57}),
      }};
  return dialog;
}

CorrelationPickerDialog::CorrelationPickerDialog(TWindow* parent)
    : TDialog(parent, CorrelationPickerTemplate()),
      markets_(this, Control::Markets),
      firstMarket_(this, Control::FirstMarket),
      secondMarket_(this, Control::SecondMarket) {
  Respond(Control::Use, Notify::Clicked, &CorrelationPickerDialog::OnUse);
  Respond(Control::View, Notify::Any, &CorrelationPickerDialog::Ok);
}

// Only the opening reports an empty market list; refills by FirstState stay silent.
void CorrelationPickerDialog::SetupWindow() { FillList(true); }

void CorrelationPickerDialog::FillList(bool tellWhenEmpty) {
  const ProgramState& state = State();
  if (state.Head == nullptr) {
    if (tellWhenEmpty) ShowRefusal("No markets selected.");
    return;
  }
  // Lists names without their extension, "ABC.DAT" as "ABC", because the picked text is later
  // compared with the member names of the correlation records. It appends, so a refill has to
  // clear the list first.
  for (const FileList* file = state.Head; file != nullptr; file = file->next)
    markets_.AddString(MarketOfFile(file->FileName));
}

void CorrelationPickerDialog::FirstState() {
  firstPicked_ = false;
  firstMarket_.Clear();
  secondMarket_.Clear();
  markets_.ClearList();
  FillList(false);
  EnableControl(Control::View, false);
  EnableControl(Control::Use, true);
}

void CorrelationPickerDialog::OnUse() {
  const int selected = markets_.GetSelIndex();
  // A negative index means nothing is selected, and the click is ignored.
  if (selected < 0) return;
  const std::string picked = markets_.GetSelString();
  // Taking the entry out of the list keeps it from being picked again as the second market. Its
  // text is read beforehand, while the index still refers to it.
  markets_.DeleteString(selected);
  if (!firstPicked_) {
    firstMarket_.SetText(picked);
    firstPicked_ = true;
    return;
  }
  secondMarket_.SetText(picked);
  EnableControl(Control::View, true);
  EnableControl(Control::Use, false);
  // Clears the flag for the next round; until FirstState runs, the disabled "Use" keeps a third
  // pick out.
  firstPicked_ = false;
  ProgramState& state = State();
  // The order of the picks does not matter, as FindCorrelation tries the pair both ways. CorrLine
  // is set even when the result is null.
  state.CorrLine = FindCorrelation(state.HeadLine, firstMarket_.GetText(), secondMarket_.GetText());
  // With no record, or a record whose markets were not analysed, there is no chart to view:
  // the pick starts again.
  if (state.CorrLine == nullptr || FindAnalysis(state.HeadFile, state.CorrLine->member1) == nullptr ||
      FindAnalysis(state.HeadFile, state.CorrLine->member2) == nullptr) {
    // FirstState also undoes the enabling of "View" above, so the chart cannot be opened for this
    // pair.
    ShowRefusal("OOPS!");
    FirstState();
  }
}

// Runs the chart as a dialog on top of this one. With a result other than IDOK the pair and "View"
// stay as they are.
void CorrelationPickerDialog::Ok() {
  CorrelationChartDialog chart(this);
  if (GetPlatform().ExecDialog(chart) == IDOK) FirstState();
}
