#pragma once
// The places of a dialog's controls when its window is larger than its template: the drawing
// areas (and the shaded frames around them) take the extra width and height, shared in
// proportion to their sizes where several stand side by side or one above the other; every
// other control keeps its size and its distance to the nearest edge of the window. At the
// template's size every control stands where the template puts it.
#include <QRect>
#include <QSize>
#include <vector>

struct GrowingControl {
  QRect place;         // at the template's size, in pixels
  bool grows = false;  // a drawing area
};

// The places of `controls` in a window of `size`; `templateSize` is the template's, and a
// smaller `size` counts as that.
std::vector<QRect> GrowingPlaces(const std::vector<GrowingControl>& controls, QSize templateSize, QSize size);
