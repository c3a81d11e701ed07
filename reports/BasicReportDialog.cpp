#include "reports/BasicReportDialog.h"

#include "base/ProgramState.h"
#include "reports/BasicReport.h"

namespace {

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_13", "Basic Report", 40, 30, 184, 148, {}};
  t.Add(kNoId, ControlKind::ShadedFrame, "", 2, 2, 180, 82);
  t.Add(kNoId, ControlKind::ShadedFrame, "", 2, 88, 180, 36);
  // A column of labels and, beside it, the centred values.
  const int labelX = 10, labelCx = 78, valueX = 92, valueCx = 82;
  const int rowY[5] = {10, 25, 40, 55, 70};
  t.Add(kNoId, ControlKind::Text, "Market:", labelX, rowY[0], labelCx, 9);
  t.Add(110, ControlKind::Text, "", valueX, rowY[0], valueCx, 9, kAlignCenter);
  t.Add(kNoId, ControlKind::Text, "General Trend:", labelX, rowY[1], labelCx, 9);
  t.Add(111, ControlKind::Text, "", valueX, rowY[1], valueCx, 9, kAlignCenter);
  t.Add(113, ControlKind::Text, "", labelX, rowY[2], labelCx, 9);
  t.Add(112, ControlKind::Text, "", valueX, rowY[2], valueCx, 9, kAlignCenter);
  t.Add(kNoId, ControlKind::Text, "Short-term Outlook:", labelX, rowY[3], labelCx, 9);
  t.Add(114, ControlKind::Text, "", valueX, rowY[3], valueCx, 9, kAlignCenter);
  t.Add(kNoId, ControlKind::Text, "Trailing Stop Loss:", labelX, rowY[4], labelCx, 9);
  t.Add(115, ControlKind::Text, "", valueX, rowY[4], valueCx, 9, kAlignCenter);
  // The note below the values.
  t.Add(kNoId, ControlKind::Text, "Note: Factors affect the financial markets", 8, 93, 170, 9);
  t.Add(kNoId, ControlKind::Text, "markets that no software can", 8, 103, 170, 9);
  t.Add(kNoId, ControlKind::Text, "take into account.", 8, 113, 170, 9);
  t.Add(IDOK, ControlKind::DefPushButton, "OK", 74, 128, 36, 14);
  return t;
}

}  // namespace

const DialogTemplate& BasicReportTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

BasicReportDialog::BasicReportDialog(TWindow* parent, std::string_view)
    : TDialog(parent, BasicReportTemplate()),
      Static110(this, 110),
      Static111(this, 111),
      Static112(this, 112),
      Static113(this, 113),
      Static114(this, 114),
      Static115(this, 115) {}

BasicReportDialog::~BasicReportDialog() = default;

void BasicReportDialog::SetupWindow() {
  ProgramState& state = State();
  const BasicReport report = MakeBasicReport(state, state.MarketName);
  for (const std::string& refusal : report.refusals) ShowRefusal(refusal);
  if (report.record != nullptr) state.CurrFile = report.record;
  Static110.SetText(report.market);
  Static111.SetText(report.trend);
  Static113.SetText(report.thirdLabel);
  Static112.SetText(report.third);
  Static114.SetText(report.outlook);
  Static115.SetText(report.stopLoss);
  BlankName(state.MarketName);
}

void BasicReportDialog::Ok() { CloseWindow(IDOK); }
