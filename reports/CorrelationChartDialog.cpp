#include "reports/CorrelationChartDialog.h"

#include <memory>

#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "reports/Drawing.h"
#include "reports/GraphLookup.h"

namespace {

constexpr int kUpperArea = 100;
constexpr int kLowerArea = 101;
constexpr int kDaysShown = 29;

enum ChartPen : std::size_t { kAxisPen, kUpPen, kDownPen };

std::unique_ptr<TSurface> AreaSurface(TDialog& dialog, int id) {
  std::unique_ptr<TSurface> surface = dialog.GetSurface(id);
  if (!surface) surface = std::make_unique<TNullSurface>();
  surface->SelectFixedFont();
  return surface;
}

}  // namespace

const DialogTemplate& CorrelationChartTemplate() {
  static const DialogTemplate dialog{"DIA_15",
                                     "Correlation",
                                     0,
                                     0,
                                     277,
                                     176,
                                     {
                                         {kUpperArea, ControlKind::DrawingArea, "", 55, 6, 212, 63, kAlignCenter},
                                         {kLowerArea, ControlKind::DrawingArea, "", 55, 77, 212, 63, kAlignCenter},
                                         {102, ControlKind::Text, "", 3, 33, 45, 10, kAlignLeft},
                                         {103, ControlKind::Text, "", 3, 105, 45, 10, kAlignLeft},
                                         {kNoId, ControlKind::Text, "Percent Correlation:", 45, 155, 67, 8},
                                         {104, ControlKind::Text, "", 111, 155, 50, 9, kAlignCenter},
                                         {IDOK, ControlKind::PushButton, "OK", 245, 152, 24, 14},
                                         {kNoId, ControlKind::ShadedFrame, "", 52, 2, 223, 142},
                                         {kNoId, ControlKind::ShadedFrame, "", 237, 146, 38, 29},
                                     }};
  return dialog;
}

CorrelationChartDialog::CorrelationChartDialog(TWindow* parent, std::string_view)
    : TDialog(parent, CorrelationChartTemplate()), Static102(this, 102), Static103(this, 103), Static104(this, 104) {}

std::string CorrelationText(float arr) { return FormatC("%.5g", static_cast<double>(arr)); }

void DrawDirectionalChart(TSurface& surface, const AnalData& record, int rows) {
  const PenSet pens(surface, {{3, {0, 0, 0}}, {3, {0, 0, 125}}, {3, {125, 0, 0}}});
  const int width = surface.Width();
  const double h = surface.Height();
  const double middle = h * 0.5;
  pens.Select(kAxisPen);
  surface.MoveTo(0, surface.Height() / 2);
  surface.LineTo(width, surface.Height() / 2);
  const int step = width / 30;
  surface.TextOut(1, ToPixel(middle + 3), "0");
  // A market with fewer rows than the chart shows starts at its first row.
  const int first = rows > kDaysShown ? rows - kDaysShown : 0;
  int x = 0;
  for (int i = first; i < rows; ++i) {
    const float* day = record.Market_Info[i];
    x += step;
    surface.MoveTo(x, ToPixel(middle + 5));
    surface.LineTo(x, ToPixel(middle));
    if (day[col::pdi] > 0) {
      pens.Select(kUpPen);
      surface.MoveTo(x, ToPixel(middle - 2));
      surface.LineTo(x, ToPixel(middle - 2 - double(day[col::pdi]) * h * 0.5));
    } else {
      pens.Select(kDownPen);
      surface.MoveTo(x, ToPixel(middle + 6));
      surface.LineTo(x, ToPixel(middle + 6 + double(day[col::ndi]) * h * 0.5));
    }
    pens.Select(kAxisPen);
  }
}

void CorrelationChartDialog::PaintWindows() {
  ProgramState& state = State();
  const CorelData* line = state.CorrLine;
  std::unique_ptr<TSurface> upper = AreaSurface(*this, kUpperArea);
  state.Target = line != nullptr ? FindAnalysis(state.HeadFile, line->member1) : nullptr;
  state.CurrFile = line != nullptr ? FindAnalysis(state.HeadFile, line->member2) : nullptr;
  // The picker opens the chart only for a pair whose markets were analysed.
  if (state.Target == nullptr || state.CurrFile == nullptr) return;
  const int rowsTarget = DataRows(*state.Target);
  const int rowsCurr = DataRows(*state.CurrFile);
  state.Box_Tit = CorrelationText(line->arr);
  Static104.SetText(state.Box_Tit);
  upper->SetTextColor(kBlack);
  Static102.SetText(state.Target->name);
  Static103.SetText(state.CurrFile->name);
  DrawDirectionalChart(*upper, *state.Target, rowsTarget);
  upper.reset();
  std::unique_ptr<TSurface> lower = AreaSurface(*this, kLowerArea);
  DrawDirectionalChart(*lower, *state.CurrFile, rowsCurr);
}
