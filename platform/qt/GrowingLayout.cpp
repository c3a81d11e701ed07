#include "platform/qt/GrowingLayout.h"

#include <algorithm>
#include <utility>

namespace {

// One axis: the spans of the growing controls, merged, take the extra length in proportion.
class Axis {
 public:
  Axis(std::vector<std::pair<int, int>> spans, int extra) : extra_(extra) {
    std::sort(spans.begin(), spans.end());
    for (const auto& span : spans) {
      if (!merged_.empty() && span.first <= merged_.back().second)
        merged_.back().second = std::max(merged_.back().second, span.second);
      else
        merged_.push_back(span);
    }
    for (const auto& span : merged_) total_ += span.second - span.first;
  }

  // Where the template's coordinate `x` of a growing control goes.
  int Stretched(int x) const {
    if (total_ == 0) return x;
    int covered = 0;
    for (const auto& [from, to] : merged_) covered += std::clamp(x, from, to) - from;
    return x + static_cast<int>(static_cast<long long>(extra_) * covered / total_);
  }

  // Where the start of a fixed control of `from` to `to` goes: it keeps its distance to the
  // nearer edge of the window of template length `length`.
  int Kept(int from, int to, int length) const { return from + to > length ? from + extra_ : from; }

 private:
  int extra_;
  int total_ = 0;
  std::vector<std::pair<int, int>> merged_;
};

bool Surrounds(const QRect& outer, const std::vector<GrowingControl>& controls) {
  return std::any_of(controls.begin(), controls.end(),
                     [&](const GrowingControl& c) { return c.grows && outer.contains(c.place); });
}

}  // namespace

std::vector<QRect> GrowingPlaces(const std::vector<GrowingControl>& controls, QSize templateSize, QSize size) {
  std::vector<std::pair<int, int>> columns, rows;
  for (const GrowingControl& c : controls)
    if (c.grows) {
      columns.emplace_back(c.place.left(), c.place.left() + c.place.width());
      rows.emplace_back(c.place.top(), c.place.top() + c.place.height());
    }
  const Axis horizontal(columns, std::max(0, size.width() - templateSize.width()));
  const Axis vertical(rows, std::max(0, size.height() - templateSize.height()));
  std::vector<QRect> places;
  places.reserve(controls.size());
  for (const GrowingControl& c : controls) {
    const QRect& p = c.place;
    const int right = p.left() + p.width(), bottom = p.top() + p.height();
    if (c.grows || Surrounds(p, controls)) {
      const int left = horizontal.Stretched(p.left()), top = vertical.Stretched(p.top());
      places.emplace_back(left, top, horizontal.Stretched(right) - left, vertical.Stretched(bottom) - top);
    } else {
      places.emplace_back(horizontal.Kept(p.left(), right, templateSize.width()),
                          vertical.Kept(p.top(), bottom, templateSize.height()), p.width(), p.height());
    }
  }
  return places;
}
