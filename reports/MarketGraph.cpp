#include "reports/MarketGraph.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CNumbers.h"
#include "base/Records.h"
#include "reports/Drawing.h"

namespace {

constexpr int kDaysShown = 29;
constexpr int kPriceLevels = 12;

// The pens of one paint: the frame, the price bars, then one per series in table order.
constexpr std::size_t kFramePen = 0;
constexpr std::size_t kBarPen = 1;
constexpr std::size_t SeriesPen(std::size_t series) { return 2 + series; }

std::vector<PenStyle> GraphPens() {
  std::vector<PenStyle> pens = {kAxisPen, kPriceBarPen};
  for (const SeriesInfo& series : kGraphSeries) pens.push_back({kSeriesPenWidth, series.color});
  return pens;
}

// The fixed geometry of one paint, from the plot area's size and the font.
struct Layout {
  int maxX, maxY, cxChar, cyChar;
  int homeX, homeY, homeY2, segmentx, segmenty;
};

Layout MakeLayout(int width, int height, int cxChar, int cyChar) {
  Layout l{};
  // The plot area's sizes are 16-bit unsigned values.
  l.maxX = static_cast<std::uint16_t>(width);
  l.maxY = static_cast<std::uint16_t>(height);
  l.cxChar = cxChar;
  l.cyChar = cyChar;
  l.homeX = l.maxX / 8;
  l.homeY = l.maxY / 2;
  l.homeY2 = static_cast<int>(l.maxY * 0.75);
  l.segmentx = (l.maxX - l.homeX) / 30;
  // An area lower than a character has no room between its levels.
  const int span = l.homeY - l.cyChar / 2;
  l.segmenty = span > 0 ? static_cast<int>(span / 12.0) : 0;
  return l;
}

class GraphPainter {
 public:
  GraphPainter(TSurface& surface, const AnalData& record, const MarketGraphOptions& options)
      : surface_(surface),
        options_(options),
        rows_(record.Market_Info),
        pens_(surface, GraphPens()),
        l_(MakeLayout(surface.Width(), surface.Height(), options.cxChar, options.cyChar)) {
    end_ = DataRows(record);
    // A market with fewer rows than the window starts at its first row.
    first_ = end_ > kDaysShown ? end_ - kDaysShown : 0;
  }

  void Draw() {
    FindRanges();
    DrawFrame();
    DrawPriceLabels();
    SetPriceScale();
    int spotx = l_.homeX;
    for (int z = first_; z < end_; ++z) {
      spotx += l_.segmentx;
      DrawDay(z, spotx);
      if (z < end_ - 1) DrawSeries(z, spotx);
    }
  }

 private:
  struct Range {
    float low = 0;
    float high = 0;
  };

  // The lowest of `lowColumn` and the highest of `highColumn` over the window; the first row
  // sets both, later rows replace them only when strictly beyond.
  Range RangeOf(int lowColumn, int highColumn) const {
    Range r;
    if (end_ <= first_) return r;
    r.low = rows_[first_][lowColumn];
    r.high = rows_[first_][highColumn];
    for (int z = first_ + 1; z < end_; ++z) {
      if (rows_[z][lowColumn] < r.low) r.low = rows_[z][lowColumn];
      if (rows_[z][highColumn] > r.high) r.high = rows_[z][highColumn];
    }
    return r;
  }

  // The price range, and the extent of each oscillator: the larger of |minimum| and maximum.
  void FindRanges() {
    price_ = RangeOf(col::low, col::high);
    for (std::size_t i = 0; i < kSeriesCount; ++i) {
      if (kGraphSeries[i].band == SeriesBand::Price) continue;
      const Range r = RangeOf(kGraphSeries[i].column, kGraphSeries[i].column);
      const float magnitude = std::fabs(r.low);
      extent_[i] = magnitude > r.high ? magnitude : r.high;
    }
  }

  void Line(int x0, int y0, int x1, int y1) {
    surface_.MoveTo(x0, y0);
    surface_.LineTo(x1, y1);
  }

  void DrawFrame() {
    pens_.Select(kFramePen);
    Line(l_.homeX, l_.maxY - l_.cyChar / 2, l_.homeX, l_.cyChar / 2);
    Line(l_.homeX, l_.homeY, l_.maxX, l_.homeY);
    Line(l_.homeX, l_.homeY2, l_.maxX, l_.homeY2);
  }

  // Twelve levels from the highest price at the top to the lowest, stepped in single precision.
  void DrawPriceLabels() {
    float yaxis = static_cast<float>(double(price_.high) - double(price_.low));
    const float div = static_cast<float>(double(yaxis) / 11.0);
    yaxis = price_.high;
    int spoty = l_.cyChar / 2;
    for (int level = 0; level < kPriceLevels; ++level) {
      Line(l_.homeX - 5, spoty, l_.homeX, spoty);
      const std::string label = FormatC("%g", double(yaxis) / 32.0);
      surface_.TextOut(2, spoty - l_.cyChar / 2, std::string_view(label).substr(0, 6));
      yaxis = static_cast<float>(double(yaxis) - double(div));
      spoty += l_.segmenty;
    }
    surface_.TextOut(l_.homeX - 10, l_.homeY2 - l_.cyChar / 2, "0");
  }

  void SetPriceScale() {
    pmin_ = price_.low;
    base_ = static_cast<float>(l_.homeY - l_.segmenty);
    double range = double(price_.high) - double(pmin_);
    // A flat window has no range, nor a series that is 0 throughout an extent: a tiny one keeps
    // the scale finite.
    if (range == 0) range = 1e-5;
    pixy_ = static_cast<float>((double(base_) - l_.cyChar / 2) / range);
    for (float& extent : extent_)
      if (extent == 0) extent = 1e-5f;
  }

  // The price scale: pmin on the base, pmax at half a character from the top.
  int P(float v) const { return ToPixel(double(base_) - (double(v) - double(pmin_)) * double(pixy_)); }

  // An oscillator against its band's zero line, scaled by its window's extent.
  int O(float v, float extent, SeriesBand band) const {
    const int zero = band == SeriesBand::Upper ? l_.homeY : l_.homeY2;
    const double height = band == SeriesBand::Upper ? (l_.maxY * 3.0) / 8 : (l_.maxY * 3.0) / 16;
    return ToPixel(zero - (height / double(extent)) * double(v));
  }

  void DrawDay(int z, int spotx) {
    const float* day = rows_[z];
    pens_.Select(kFramePen);
    Line(spotx, l_.homeY + 5, spotx, l_.homeY);
    Line(spotx, l_.homeY2 + 5, spotx, l_.homeY2);
    long num = ToInt32(double(day[col::date]) / 100.0);
    num = ToInt32(double(day[col::date]) - double(num) * 100);
    const std::string label = FormatC("%ld", num);
    surface_.SetTextColor(kBlack);
    surface_.TextOut(spotx - static_cast<int>(label.size() / 2) * l_.cxChar, l_.homeY + 7, label);
    pens_.Select(kBarPen);
    const double low = day[col::low], high = day[col::high];
    const double lowY = double(base_) - (low - double(pmin_)) * double(pixy_);
    Line(spotx, P(day[col::low]), spotx, ToPixel(lowY - (high - low) * double(pixy_)));
    Line(spotx, P(day[col::open]), spotx - 3, P(day[col::open]));
    Line(spotx, P(day[col::close]), spotx + 3, P(day[col::close]));
  }

  void DrawSeries(int z, int spotx) {
    const float* day = rows_[z];
    const float* next = rows_[z + 1];
    for (std::size_t index = 0; index < kSeriesCount; ++index) {
      const SeriesInfo& s = kGraphSeries[index];
      if (!options_.ticked[index]) continue;
      if (s.band == SeriesBand::Neural && !options_.netsRan) continue;
      pens_.Select(SeriesPen(index));
      const int x1 = spotx + l_.segmentx;
      const float extent = extent_[index];
      switch (s.band) {
        case SeriesBand::Upper:
        case SeriesBand::Lower:
          Line(spotx, O(day[s.column], extent, s.band), x1, O(next[s.column], extent, s.band));
          break;
        case SeriesBand::Price:
          Line(spotx, P(day[s.column]), x1, P(next[s.column]));
          break;
        case SeriesBand::Neural: {
          // One day to the right of the day it was computed on.
          const int x2 = x1 + l_.segmentx;
          const SeriesBand lower = SeriesBand::Lower;
          Line(x1, O(day[col::neural], extent, lower), x2, O(next[col::neural], extent, lower));
          Line(x1, P(day[col::neural_price]), x2, P(next[col::neural_price]));
          break;
        }
      }
      // The labels stand one character height apart, the last series' at the bottom.
      const int k = static_cast<int>(kSeriesCount - index);
      surface_.SetTextColor(s.color);
      surface_.TextOut(2, l_.maxY - k * l_.cyChar, s.label);
    }
  }

  TSurface& surface_;
  const MarketGraphOptions& options_;
  const float (*rows_)[kMatrixCols];
  PenSet pens_;
  Layout l_;
  int end_ = 0;
  int first_ = 0;
  Range price_;
  std::array<float, kSeriesCount> extent_{};  // of the oscillators; unused for price series
  float pmin_ = 0;
  float base_ = 0;  // y of the lowest price level
  float pixy_ = 0;  // pixels per price unit
};

}  // namespace

void DrawMarketGraph(TSurface& surface, const AnalData& record, const MarketGraphOptions& options) {
  GraphPainter(surface, record, options).Draw();
}

int MarketGraphRowAt(const AnalData& record, int width, int x) {
  const Layout l = MakeLayout(width, 0, 0, 0);
  if (l.segmentx <= 0) return -1;
  const int end = DataRows(record);
  const int first = end > kDaysShown ? end - kDaysShown : 0;
  // Day k of the window (from 0) stands at homeX + (k + 1) segments.
  const int k = static_cast<int>(std::lround(double(x - l.homeX) / l.segmentx)) - 1;
  if (k < 0 || first + k >= end) return -1;
  return first + k;
}
