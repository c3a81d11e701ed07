/*
 * Lets the user tick graph series and opens the graph. The dialog keeps no ticks of its own: each
 * click on a box flips one flag of the shared checkBoxData, which the graph dialog reads again at
 * every paint. kGraphSeries drives both the template and the click handlers, so box i, flag i and
 * table entry i must stay in step.
 */
#include "reports/GraphSeriesDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/MarketGraphDialog.h"

using Control = GraphSeriesControl;

namespace {

DialogTemplate MakeTemplate() {
  DialogTemplate t{
      .name = "DIA_2",
      .caption = "GRAPHS",
      .cx = 145,
      .cy = 178,
      .controls = {
          ControlAt(Control::View, ControlKind::PushButton, "View", {.x = 77, .y = 157, .cx = 24, .cy = 14}),
          ControlAt(IDOK, ControlKind::PushButton, "Exit", {.x = 111, .y = 157, .cx = 24, .cy = 14}),
          ControlAt(Control::ButtonFrame, ControlKind::ShadedFrame, "", {.x = 2, .y = 151, .cx = 142, .cy = 26}),
      }};
  // The series boxes, one below the other.
  for (std::size_t i = 0; i < kSeriesCount; ++i) {
    const SeriesInfo& series = kGraphSeries[i];
    // Boxes are 10 high and 12 apart: the first stands at y = 7, the eleventh at 7 + 12 * 10 =
    // 127, ending at 137, inside the series frame that ends at 149.
    const Place at{.x = 8, .y = 7 + 12 * static_cast<int>(i), .cx = series.boxWidth, .cy = 10};
    t.controls.push_back(ControlAt(SeriesBox(i), ControlKind::CheckBox, series.caption, at));
  }
  t.controls.push_back(
      ControlAt(Control::SeriesFrame, ControlKind::ShadedFrame, "", {.x = 2, .y = 2, .cx = 142, .cy = 147}));
  t.controls.push_back(
      ControlAt(Control::Market, ControlKind::Text, "", {.x = 10, .y = 159, .cx = 58, .cy = 11}, kAlignLeft));
  return t;
}

}  // namespace

const DialogTemplate& GraphSeriesTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

GraphSeriesDialog::GraphSeriesDialog(TWindow* parent)
    : TDialog(parent, GraphSeriesTemplate()), market_(this, Control::Market) {
  Respond(Control::View, Notify::Any, &GraphSeriesDialog::OnView);
  for (std::size_t i = 0; i < kSeriesCount; ++i)
    Respond(SeriesBox(i), Notify::Clicked, [this, i] { OnToggleSeries(i); });
  // The boxes open without a tick and OnToggleSeries only flips, so a flag left at 1 would run
  // opposite to its box from the first click on.
  for (unsigned& flag : State().checkBoxData) flag = 0;
}

void GraphSeriesDialog::SetupWindow() { market_.SetText(State().MarketName); }

// The graph's end code does not matter.
void GraphSeriesDialog::OnView() {
  MarketGraphDialog graph(this);
  GetPlatform().ExecDialog(graph);
}

void GraphSeriesDialog::OnToggleSeries(std::size_t series) {
  unsigned& flag = State().checkBoxData[series];
  // Stores exactly 1 for on, because the graph counts a series as ticked only when its flag equals
  // 1.
  flag = flag == 0 ? 1 : 0;
}
