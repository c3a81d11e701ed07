/*
 * Puts one market's graph in a dialog and answers the pointer over it. Each paint looks the record
 * up again and keeps the record, the options and the width it used; the tool tips read those, so
 * they match what was drawn. A paint that finds nothing to draw leaves a message instead, which
 * AfterPaint shows.
 */
#include "reports/MarketGraphDialog.h"
#include "platform/Platform.h"

#include <memory>

#include "base/ProgramState.h"
#include "reports/GraphLookup.h"
#include "reports/MarketGraph.h"
#include "reports/PictureTips.h"

using Control = MarketGraphControl;

const DialogTemplate& MarketGraphTemplate() {
  static const DialogTemplate dialog{
      .name = "DIA_16",
      .caption = "Market Graph",
      .cx = 300,
      .cy = 185,
      .controls = {
          ControlAt(IDOK, ControlKind::PushButton, "Exit", {.x = 269, .y = 164, .cx = 24, .cy = 14}),
          ControlAt(Control::Plot, ControlKind::DrawingArea, "", {.x = 3, .y = 4, .cx = 294, .cy = 151}, kAlignCenter),
          ControlAt(kNoId, ControlKind::Text, "Market:", {.x = 43, .y = 167, .cx = 27, .cy = 8}),
          ControlAt(Control::Market, ControlKind::Text, "", {.x = 71, .y = 167, .cx = 79, .cy = 8}, kAlignCenter),
      }};
  return dialog;
}

MarketGraphDialog::MarketGraphDialog(TWindow* parent)
    : TDialog(parent, MarketGraphTemplate()), market_(this, Control::Market) {}

void MarketGraphDialog::SetupWindow() { market_.SetText(State().MarketName); }

namespace {

MarketGraphOptions OptionsOf(const ProgramState& state, const TextMetrics& font) {
  MarketGraphOptions options;
  // Only a flag of exactly 1 ticks a series; any other value leaves it out.
  for (std::size_t i = 0; i < kSeriesCount; ++i) options.ticked[i] = state.checkBoxData[i] == 1;
  options.netsRan = state.NetMarker == 1;
  options.cxChar = font.tmAveCharWidth;
  options.cyChar = font.tmHeight + font.tmExternalLeading;
  return options;
}

}  // namespace

void MarketGraphDialog::PaintWindows() {
  ProgramState& state = State();
  std::unique_ptr<TSurface> surface = GetSurface(Control::Plot);
  if (!surface) surface = std::make_unique<TNullSurface>();
  const TextMetrics font = surface->SelectFixedFont();
  // Both are reset before the early returns, so a paint that cannot draw leaves no tool tips for
  // an earlier record.
  untold_.clear();
  drawn_ = nullptr;
  if (state.HeadFile == nullptr || state.Head == nullptr) {
    untold_ = "Files must be selected and pre-processed.";
    return;
  }
  // The name is cut at its first "." in place, and stays cut: a second View from the same
  // GRAPHS shows the market's name without its extension.
  state.MarketName = std::string(MarketOfFile(state.MarketName));
  const AnalData* record = FindAnalysis(state.HeadFile, state.MarketName);
  if (record == nullptr) {
    untold_ = "No analysis for this market.";
    return;
  }
  drawnOptions_ = OptionsOf(state, font);
  drawnWidth_ = surface->Width();
  drawn_ = record;
  DrawMarketGraph(*surface, *record, drawnOptions_);
}

std::string MarketGraphDialog::ToolTipAt(ControlId id, int x, int) const {
  if (id != ControlId(Control::Plot) || drawn_ == nullptr) return {};
  // Needs the width of the last paint to find the same bar spacing: at 588 pixels the axis is at
  // 73 and the bars stand 17 apart, so x = 100 is nearest to the second bar, which is row 12 of
  // 40.
  const int row = MarketGraphRowAt(*drawn_, drawnWidth_, x);
  return row < 0 ? std::string() : MarketGraphTip(*drawn_, row, drawnOptions_, GetPlatform().Today().year);
}

void MarketGraphDialog::AfterPaint() {
  if (untold_.empty() || told_) return;
  // Set before the message is shown, so a repaint while it is up cannot show it again.
  told_ = true;
  ShowRefusal(untold_);
}
