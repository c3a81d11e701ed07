/*
 * Ties pens to the lifetime of a PenSet and narrows computed doubles to integers without undefined
 * conversions.
 */
#include "reports/Drawing.h"

#include <cmath>

PenSet::PenSet(TSurface& surface, const std::vector<PenStyle>& styles) : surface_(surface) {
  for (const PenStyle& style : styles) handles_.push_back(surface_.CreatePen(style.width, style.color));
}

// The default pen goes in first, so that no pen is deleted while selected.
PenSet::~PenSet() {
  surface_.SelectPen(kDefaultPen);
  for (int handle : handles_) surface_.DeletePen(handle);
}

int ToPixel(double value) {
  constexpr double kLimit = 32767.0;
  // Tested first, since NaN fails both comparisons below and would reach the cast. Otherwise
  // 40000.0 gives 32767 and -2.7 gives -2.
  if (std::isnan(value)) return 0;
  if (value > kLimit) return static_cast<int>(kLimit);
  if (value < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(value);  // truncates toward zero
}

long ToInt32(double value) {
  constexpr double kMax = 2147483647.0;
  if (std::isnan(value)) return 0;
  if (value > kMax) return static_cast<long>(kMax);
  if (value < -kMax - 1) return -static_cast<long>(kMax) - 1;
  return static_cast<long>(value);
}
