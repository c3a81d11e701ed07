#include "reports/GraphSeriesDialog.h"

#include "base/ProgramState.h"
#include "platform/Platform.h"
#include "reports/MarketGraphDialog.h"

namespace {

constexpr int kView = 103;

ControlTemplate SeriesBox(int index, const char* caption, int width) {
  return {kFirstSeriesBox + index, ControlKind::CheckBox, caption, 8, 7 + 12 * index, width, 10};
}

}  // namespace

const DialogTemplate& GraphSeriesTemplate() {
  static const DialogTemplate dialog{"DIA_2",
                                     "GRAPHS",
                                     0,
                                     0,
                                     145,
                                     178,
                                     {
                                         {kView, ControlKind::PushButton, "View", 77, 157, 24, 14},
                                         {IDOK, ControlKind::PushButton, "Exit", 111, 157, 24, 14},
                                         {116, ControlKind::ShadedFrame, "", 2, 151, 142, 26},
                                         SeriesBox(0, "Positive Directional Index", 96),
                                         SeriesBox(1, "Negative Directional Index", 97),
                                         SeriesBox(2, "Average Directional Movement Index", 131),
                                         SeriesBox(3, "Slow Stochastics", 93),
                                         SeriesBox(4, "Momentum", 74),
                                         SeriesBox(5, "Relative Strength Index", 96),
                                         SeriesBox(6, "Percent R", 46),
                                         SeriesBox(7, "4 Day Moving Average", 106),
                                         SeriesBox(8, "9 Day Moving Average", 105),
                                         SeriesBox(9, "18 Day Moving Average", 113),
                                         SeriesBox(10, "Neural Index", 75),
                                         {115, ControlKind::ShadedFrame, "", 2, 2, 142, 147},
                                         {117, ControlKind::Text, "", 10, 159, 58, 11, kAlignLeft},
                                     }};
  return dialog;
}

GraphSeriesDialog::GraphSeriesDialog(TWindow* parent, std::string_view)
    : TDialog(parent, GraphSeriesTemplate()), Static117(this, 117) {
  Respond(kView, Notify::Any, &GraphSeriesDialog::RTDIA_2103);
  Respond(104, Notify::Clicked, &GraphSeriesDialog::RTDIA_2104);
  Respond(105, Notify::Clicked, &GraphSeriesDialog::RTDIA_2105);
  Respond(106, Notify::Clicked, &GraphSeriesDialog::RTDIA_2106);
  Respond(107, Notify::Clicked, &GraphSeriesDialog::RTDIA_2107);
  Respond(108, Notify::Clicked, &GraphSeriesDialog::RTDIA_2108);
  Respond(109, Notify::Clicked, &GraphSeriesDialog::RTDIA_2109);
  Respond(110, Notify::Clicked, &GraphSeriesDialog::RTDIA_2110);
  Respond(111, Notify::Clicked, &GraphSeriesDialog::RTDIA_2111);
  Respond(112, Notify::Clicked, &GraphSeriesDialog::RTDIA_2112);
  Respond(113, Notify::Clicked, &GraphSeriesDialog::RTDIA_2113);
  Respond(114, Notify::Clicked, &GraphSeriesDialog::RTDIA_2114);
  for (unsigned& flag : State().checkBoxData) flag = 0;
}

void GraphSeriesDialog::SetupWindow() { Static117.SetText(State().MarketName); }

// Acts on every notification of its button; the graph's end code does not matter.
void GraphSeriesDialog::RTDIA_2103() {
  MarketGraphDialog graph(this, "DIA_16");
  GetPlatform().ExecDialog(graph);
}

void GraphSeriesDialog::ToggleSeries(int index) {
  unsigned& flag = State().checkBoxData[index];
  flag = flag == 0 ? 1 : 0;
}
