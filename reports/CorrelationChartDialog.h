#pragma once
// The "Correlation" chart: the percent correlation of the pair the picker found (CorrLine) and,
// for each of its two markets, its directional movement chart (reports/CorrelationChart.h).
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Surface.h"

struct AnalData;

enum class CorrelationChartControl {
  UpperChart = 100,   // the drawing area of the market later in the analysis list
  LowerChart = 101,   // and of the earlier one
  UpperMarket = 102,  // their names
  LowerMarket = 103,
  Percent = 104,  // the percent correlation
};

const DialogTemplate& CorrelationChartTemplate();

// The chart as one picture, its places scaled from the template to the picture's size.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};
struct PictureText {
  PictureRect box;
  bool centred = false;  // else left aligned; vertically centred either way
  std::string text;
};
inline constexpr Color kPictureFrameColor{160, 160, 160};
struct CorrelationPicture {
  std::vector<std::pair<int, PictureRect>> charts;  // the drawing areas, by control id
  std::vector<PictureRect> frames;                  // one around each chart
  std::vector<PictureText> texts;                   // the dialog's texts as they stand
};

class CorrelationChartDialog : public TDialog {
 public:
  explicit CorrelationChartDialog(TWindow* parent);

  bool Paints() const override { return true; }
  // Draws both charts afresh and sets the names and the percent correlation.
  void PaintWindows() override;

  // The layout of the dialog as a picture of `width` x `height` pixels, with the texts its last
  // paint set.
  CorrelationPicture Picture(int width, int height) const;

  // Tells, once per opening, when the pair has no day in common (its 0 measures nothing).
  void AfterPaint() override;
  // Over a chart: the day of the nearest bar and its movement.
  std::string ToolTipAt(ControlId id, int x, int y) const override;

 private:
  TStatic upperMarket_;
  TStatic lowerMarket_;
  TStatic percent_;
  // What the last paint drew, for the tool tips and the message.
  const AnalData* upperDrawn_ = nullptr;
  const AnalData* lowerDrawn_ = nullptr;
  int upperWidth_ = 0, lowerWidth_ = 0;
  bool told_ = false;
};
