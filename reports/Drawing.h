#pragma once
// What the painting dialogs share: their pen tables, held for one paint, and the truncation of
// computed coordinates to pixels.
#include <initializer_list>
#include <vector>

#include "platform/Surface.h"

struct PenStyle {
  int width;
  Color color;
};

// The pens of one paint, created on a surface in table order and released (deselected first)
// when the set goes.
class PenSet {
 public:
  PenSet(TSurface& surface, std::initializer_list<PenStyle> styles);
  ~PenSet();
  PenSet(const PenSet&) = delete;
  PenSet& operator=(const PenSet&) = delete;

  void Select(std::size_t index) const { surface_.SelectPen(handles_[index]); }
  Color ColorOf(std::size_t index) const { return colors_[index]; }

 private:
  TSurface& surface_;
  std::vector<int> handles_;
  std::vector<Color> colors_;
};

// A coordinate computed in floating point, truncated toward zero. Values beyond what a surface
// can address (extreme prices, an infinite scale) are held at its edge of +-32767 pixels, and a
// value that is not a number lies at 0, so that the conversion is always defined.
int ToPixel(double value);

inline constexpr Color kBlack{0, 0, 0};

// A whole number computed in floating point, truncated toward zero and held within the 32-bit
// range (0 for a value that is not a number).
long ToInt32(double value);
