#pragma once
// What the painting dialogs share: the pens of their pictures, held for one paint, and the
// truncation of computed coordinates to pixels.
#include <vector>

#include "platform/Surface.h"

struct PenStyle {
  int width;
  Color color;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kDarkRed{125, 0, 0};
inline constexpr Color kDarkBlue{0, 0, 125};

// The pens of the market graph and the correlation chart. The series of the market graph draw
// with pens of their own colour (reports/GraphSeries.h), kSeriesPenWidth wide.
inline constexpr PenStyle kAxisPen{3, kBlack};          // axes, base lines and ticks
inline constexpr PenStyle kPriceBarPen{3, kDarkRed};    // the market graph's price bars
inline constexpr PenStyle kUpwardBarPen{3, kDarkBlue};  // the correlation chart's bars
inline constexpr PenStyle kDownwardBarPen{3, kDarkRed};
inline constexpr int kSeriesPenWidth = 1;

// The pens of one paint, created on a surface in the order given and released (deselected
// first) when the set goes.
class PenSet {
 public:
  PenSet(TSurface& surface, const std::vector<PenStyle>& styles);
  ~PenSet();
  PenSet(const PenSet&) = delete;
  PenSet& operator=(const PenSet&) = delete;

  void Select(std::size_t index) const { surface_.SelectPen(handles_[index]); }

 private:
  TSurface& surface_;
  std::vector<int> handles_;
};

// A coordinate computed in floating point, truncated toward zero. Values beyond what a surface
// can address (extreme prices, an infinite scale) are held at its edge of +-32767 pixels, and a
// value that is not a number lies at 0, so that the conversion is always defined.
int ToPixel(double value);

// A whole number computed in floating point, truncated toward zero and held within the 32-bit
// range (0 for a value that is not a number).
long ToInt32(double value);
