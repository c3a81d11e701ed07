/*
 * Shows the pair held in CorrLine: two directional charts, the market names and the percent
 * correlation. PaintWindows looks up both records, draws them and remembers the records and chart
 * widths. AfterPaint and ToolTipAt work from what was remembered, so they do nothing useful until
 * a paint has found both markets. Picture draws nothing itself: it scales the template's places
 * and reads the current texts of the controls. The remembered records are plain pointers into the
 * analysis list, which must keep them alive while the dialog uses them.
 */
#include "reports/CorrelationChartDialog.h"
#include "platform/Platform.h"

#include <memory>

#include "analysis/Correlation.h"
#include "base/ProgramState.h"
#include "reports/CorrelationChart.h"
#include "reports/Drawing.h"
#include "reports/GraphLookup.h"
#include "reports/PictureTips.h"

using Control = CorrelationChartControl;

namespace {

// Substitutes a null surface when the dialog has none to give, so the callers can draw and ask for
// the width without testing the pointer.
std::unique_ptr<TSurface> AreaSurface(TDialog& dialog, Control area) {
  std::unique_ptr<TSurface> surface = dialog.GetSurface(area);
  if (!surface) surface = std::make_unique<TNullSurface>();
  surface->SelectFixedFont();
  return surface;
}

}  // namespace

// Built on the first call and shared by reference from then on. Picture pairs these controls with
// the dialog's own by position, so their order matters beyond the layout.
const DialogTemplate& CorrelationChartTemplate() {
  static const DialogTemplate dialog{
      .name = "DIA_15",
      .caption = "Correlation",
      .cx = 277,
      .cy = 176,
      .controls = {
          ControlAt(Control::UpperChart, ControlKind::DrawingArea, "", {.x = 55, .y = 6, .cx = 212, .cy = 63},
                    kAlignCenter),
          ControlAt(Control::LowerChart, ControlKind::DrawingArea, "", {.x = 55, .y = 77, .cx = 212, .cy = 63},
                    kAlignCenter),
          ControlAt(Control::UpperMarket, ControlKind::Text, "", {.x = 3, .y = 33, .cx = 45, .cy = 10}, kAlignLeft),
          ControlAt(Control::LowerMarket, ControlKind::Text, "", {.x = 3, .y = 105, .cx = 45, .cy = 10}, kAlignLeft),
          ControlAt(kNoId, ControlKind::Text, "Percent Correlation:", {.x = 45, .y = 155, .cx = 67, .cy = 8}),
          ControlAt(Control::Percent, ControlKind::Text, "", {.x = 111, .y = 155, .cx = 50, .cy = 9}, kAlignCenter),
          ControlAt(IDOK, ControlKind::PushButton, "OK", {.x = 245, .y = 152, .cx = 24, .cy = 14}),
          ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 52, .y = 2, .cx = 223, .cy = 142}),
          ControlAt(kNoId, ControlKind::ShadedFrame, "", {.x = 237, .y = 146, .cx = 38, .cy = 29}),
      }};
  return dialog;
}

CorrelationChartDialog::CorrelationChartDialog(TWindow* parent)
    : TDialog(parent, CorrelationChartTemplate()),
      upperMarket_(this, Control::UpperMarket),
      lowerMarket_(this, Control::LowerMarket),
      percent_(this, Control::Percent) {}

// The upper chart shows the record of the pair's member1, the market later in the analysis
// list; the lower chart that of member2, whichever order the user picked them in.
void CorrelationChartDialog::PaintWindows() {
  const ProgramState& state = State();
  const CorelData* line = state.CorrLine;
  std::unique_ptr<TSurface> upper = AreaSurface(*this, Control::UpperChart);
  // Without a pair, or with a market not in the list, the paint ends before any text or remembered
  // record changes, so those of the last complete paint stay.
  const AnalData* later = line != nullptr ? FindAnalysis(state.HeadFile, line->member1) : nullptr;
  const AnalData* earlier = line != nullptr ? FindAnalysis(state.HeadFile, line->member2) : nullptr;
  // The picker opens the chart only for a pair whose markets were analysed.
  if (later == nullptr || earlier == nullptr) return;
  percent_.SetText(CorrelationText(line->percent));
  upper->SetTextColor(kBlack);
  upperMarket_.SetText(later->name);
  lowerMarket_.SetText(earlier->name);
  DrawDirectionalChart(*upper, *later);
  upperDrawn_ = later;
  // The width is kept because ToolTipAt must divide it into the same steps as the drawing did; it
  // has to be read before the surface is released.
  upperWidth_ = upper->Width();
  // Releases the upper area before the lower one is obtained, so only one surface is held at a
  // time.
  upper.reset();
  std::unique_ptr<TSurface> lower = AreaSurface(*this, Control::LowerChart);
  DrawDirectionalChart(*lower, *earlier);
  lowerDrawn_ = earlier;
  lowerWidth_ = lower->Width();
}

void CorrelationChartDialog::AfterPaint() {
  if (told_ || upperDrawn_ == nullptr || lowerDrawn_ == nullptr) return;
  // Set before the message is shown, so that a paint taking place while the message is open does
  // not bring up a second one. It is set as well when the markets do share a day, which limits the
  // check to once per dialog object.
  told_ = true;
  if (!ShareADay(*lowerDrawn_, *upperDrawn_))
    ShowRefusal(upperDrawn_->name + " and " + lowerDrawn_->name +
                " have no day in common: their correlation cannot be measured.");
}

// Controls other than the two charts, a chart not drawn yet and columns beside the bars all give
// an empty text.
std::string CorrelationChartDialog::ToolTipAt(ControlId id, int x, int) const {
  const bool upper = id == ControlId(Control::UpperChart);
  if (!upper && id != ControlId(Control::LowerChart)) return {};
  const AnalData* record = upper ? upperDrawn_ : lowerDrawn_;
  if (record == nullptr) return {};
  const int row = DirectionalChartRowAt(*record, upper ? upperWidth_ : lowerWidth_, x);
  return row < 0 ? std::string() : DirectionalBarTip(*record, row, GetPlatform().Today().year);
}

CorrelationPicture CorrelationChartDialog::Picture(int width, int height) const {
  const DialogTemplate& layout = Template();
  // Both axes scale independently and results truncate to whole pixels. A 554 x 352 picture
  // doubles the 277 x 176 template: the upper chart at (55, 6), sized 212 x 63, lands at (110, 12)
  // with 424 x 126, and its frame at (109, 11) with 425 x 127.
  const double sx = double(width) / layout.cx, sy = double(height) / layout.cy;
  auto scaled = [sx, sy](const ControlTemplate& control) {
    return PictureRect{static_cast<int>(control.x * sx), static_cast<int>(control.y * sy),
                       static_cast<int>(control.cx * sx), static_cast<int>(control.cy * sy)};
  };
  CorrelationPicture picture;
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    const ControlTemplate& control = layout.controls[i];
    const PictureRect box = scaled(control);
    // Only drawing areas and texts enter the picture; the push button and the shaded frames match
    // neither branch.
    if (control.kind == ControlKind::DrawingArea) {
      picture.charts.emplace_back(control.id, box);
      // The frame lies on the chart's edge: a pixel left of and above it, on its last column and row.
      picture.frames.push_back({box.x - 1, box.y - 1, box.width + 1, box.height + 1});
    } else if (control.kind == ControlKind::Text) {
      // The text comes from the live control, since the template's entries for the names and the
      // percentage are empty. Index i must mean the same control in both lists.
      picture.texts.push_back({box, (control.style & kAlignCenter) != 0, Controls()[i].text});
    }
  }
  return picture;
}
