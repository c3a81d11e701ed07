/*
 * Builds the report dialog's template from a table of rows and fills its value fields once, when
 * the window is set up. The template and the member controls are tied together through the
 * BasicReportControl ids alone. No figure is computed here: MakeBasicReport returns finished
 * texts, and SetupWindow copies them into the fields.
 */
#include "reports/BasicReportDialog.h"

#include "base/ProgramState.h"
#include "reports/BasicReport.h"

using Control = BasicReportControl;

namespace {

// A column of labels and, beside it, the centred values. The third row's label is a field of
// its own: it names what the row shows.
struct ReportRow {
  // kNoId marks a label whose text is fixed in the template; an id is needed only where
  // SetupWindow writes the label later.
  int labelId;
  const char* label;
  Control value;
};
constexpr ReportRow kRows[] = {
    {.labelId = kNoId, .label = "Market:", .value = Control::Market},
    {.labelId = kNoId, .label = "General Trend:", .value = Control::Trend},
    {.labelId = static_cast<int>(Control::ThirdLabel), .label = "", .value = Control::Third},
    {.labelId = kNoId, .label = "Short-term Outlook:", .value = Control::Outlook},
    {.labelId = kNoId, .label = "Trailing Stop Loss:", .value = Control::StopLoss},
};

DialogTemplate MakeTemplate() {
  DialogTemplate t{.name = "DIA_13",
                   .caption = "Basic Report",
                   .x = 40,
                   .y = 30,
                   .cx = 184,
                   .cy = 148,
                   .controls = {
                       ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 2, .y = 2, .cx = 180, .cy = 82}),
                       ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 2, .y = 88, .cx = 180, .cy = 36}),
                   }};
  // Five rows from 10 in steps of 15 put the last at 70 to 79, inside the first frame, which ends
  // at 84. A sixth row would run past it.
  int y = 10;
  for (const ReportRow& row : kRows) {
    t.controls.push_back(ControlAt(row.labelId, ControlKind::Text, row.label, {.x = 10, .y = y, .cx = 78, .cy = 9}));
    t.controls.push_back(
        ControlAt(row.value, ControlKind::Text, "", {.x = 92, .y = y, .cx = 82, .cy = 9}, kAlignCenter));
    y += 15;
  }
  // The note below the values.
  y = 93;
  // The three note lines stand at 93, 103 and 113, and the last ends at 122, inside the second
  // frame's 88 to 124.
  for (const char* line : kBasicReportNote) {
    t.controls.push_back(ControlAt(kNoId, ControlKind::Text, line, {.x = 8, .y = y, .cx = 170, .cy = 9}));
    y += 10;
  }
  t.controls.push_back(ControlAt(IDOK, ControlKind::DefPushButton, "OK", {.x = 74, .y = 128, .cx = 36, .cy = 14}));
  return t;
}

}  // namespace

const DialogTemplate& BasicReportTemplate() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for each dialog made from it.
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

BasicReportDialog::BasicReportDialog(TWindow* parent)
    : TDialog(parent, BasicReportTemplate()),
      market_(this, Control::Market),
      trend_(this, Control::Trend),
      third_(this, Control::Third),
      thirdLabel_(this, Control::ThirdLabel),
      outlook_(this, Control::Outlook),
      stopLoss_(this, Control::StopLoss) {}

BasicReportDialog::~BasicReportDialog() = default;

void BasicReportDialog::SetupWindow() {
  ProgramState& state = State();
  const BasicReport report = MakeBasicReport(state, state.MarketName);
  // A refused report has empty texts, so after its messages the fields below are simply set blank.
  for (const std::string& refusal : report.refusals) ShowRefusal(refusal);
  market_.SetText(report.market);
  trend_.SetText(report.trend);
  thirdLabel_.SetText(report.thirdLabel);
  third_.SetText(report.third);
  outlook_.SetText(report.outlook);
  stopLoss_.SetText(report.stopLoss);
  BlankName(state.MarketName);
}
