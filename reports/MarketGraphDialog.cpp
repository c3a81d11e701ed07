#include "reports/MarketGraphDialog.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "base/CNumbers.h"
#include "base/ProgramState.h"
#include "reports/Drawing.h"
#include "reports/GraphLookup.h"

namespace {

constexpr int kPlotArea = 100;
constexpr int kDaysShown = 29;

// The pen table: axes and ticks, the series, the price bars.
PenSet MakePens(TSurface& surface) {
  return PenSet(surface, {{3, {0, 0, 0}},
                          {1, {0, 0, 255}},
                          {3, {125, 0, 0}},
                          {1, {0, 255, 0}},
                          {1, {0, 0, 125}},
                          {1, {0, 125, 0}},
                          {1, {0, 125, 125}},
                          {1, {125, 0, 125}},
                          {1, {125, 125, 0}},
                          {1, {125, 62, 0}},
                          {1, {255, 0, 255}},
                          {1, {0, 255, 255}},
                          {1, {62, 0, 125}}});
}
constexpr std::size_t kFramePen = 0;
constexpr std::size_t kBarPen = 2;

// The columns whose window ranges are found: the price range (lows and highs), then the
// oscillating series. Their index is the series' scale column.
constexpr int kRangeMinColumn[9] = {col::low,      col::ave_pdi, col::ave_ndi, col::adx,   col::k_pct,
                                    col::momentum, col::rsi,     col::pct_r,   col::neural};
constexpr int kRangeMaxColumn[9] = {col::high,     col::ave_pdi, col::ave_ndi, col::adx,   col::k_pct,
                                    col::momentum, col::rsi,     col::pct_r,   col::neural};

enum class Kind { Upper, Lower, Price, Neural };

struct Series {
  int column;
  int scale;  // the scale column of an oscillator
  Kind kind;
  std::size_t pen;
  const char* label;
  int k;  // the label stands k character heights above the bottom
};

// In the order of checkBoxData.
constexpr Series kSeries[11] = {
    {col::ave_pdi, 1, Kind::Upper, 3, "PDI", 11},      {col::ave_ndi, 2, Kind::Upper, 1, "NDI", 10},
    {col::adx, 3, Kind::Lower, 4, "ADX", 9},           {col::k_pct, 4, Kind::Upper, 5, "K", 8},
    {col::momentum, 5, Kind::Lower, 6, "MOMENTUM", 7}, {col::rsi, 6, Kind::Upper, 7, "RSI", 6},
    {col::pct_r, 7, Kind::Upper, 8, "% R", 5},         {col::ma4, 0, Kind::Price, 9, "4 MA", 4},
    {col::ma9, 0, Kind::Price, 10, "9 MA", 3},         {col::ma18, 0, Kind::Price, 11, "18 MA", 2},
    {col::neural, 8, Kind::Neural, 12, "NEURAL", 1},
};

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
  GraphPainter(TSurface& surface, ProgramState& state, const AnalData& record)
      : surface_(surface),
        state_(state),
        rows_(record.Market_Info),
        pens_(MakePens(surface)),
        l_(MakeLayout(surface.Width(), surface.Height(), static_cast<int>(state.cxChar),
                      static_cast<int>(state.cyChar))) {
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
  float (&minmax())[3][9] { return state_.minmaxdata; }

  void FindRanges() {
    for (int c = 0; c < 9; ++c) {
      float low = end_ > first_ ? rows_[first_][kRangeMinColumn[c]] : 0.0f;
      float high = end_ > first_ ? rows_[first_][kRangeMaxColumn[c]] : 0.0f;
      for (int z = first_ + 1; z < end_; ++z) {
        if (rows_[z][kRangeMinColumn[c]] < low) low = rows_[z][kRangeMinColumn[c]];
        if (rows_[z][kRangeMaxColumn[c]] > high) high = rows_[z][kRangeMaxColumn[c]];
      }
      minmax()[0][c] = low;
      minmax()[1][c] = high;
    }
    for (int k = 1; k < 9; ++k) {
      const float magnitude = std::fabs(minmax()[0][k]);
      minmax()[2][k] = magnitude > minmax()[1][k] ? magnitude : minmax()[1][k];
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

  void DrawPriceLabels() {
    const float pmin = minmax()[0][0], pmax = minmax()[1][0];
    state_.yaxis = static_cast<float>(double(pmax) - double(pmin));
    const float div = static_cast<float>(double(state_.yaxis) / 11.0);
    state_.yaxis = pmax;
    int spoty = l_.cyChar / 2;
    for (int level = 0; level < 12; ++level) {
      Line(l_.homeX - 5, spoty, l_.homeX, spoty);
      state_.ylabel = FormatC("%g", double(state_.yaxis) / 32.0);
      surface_.TextOut(2, spoty - l_.cyChar / 2, std::string_view(state_.ylabel).substr(0, 6));
      state_.yaxis = static_cast<float>(double(state_.yaxis) - double(div));
      spoty += l_.segmenty;
    }
    surface_.TextOut(l_.homeX - 10, l_.homeY2 - l_.cyChar / 2, "0");
  }

  void SetPriceScale() {
    pmin_ = minmax()[0][0];
    state_.base = static_cast<float>(l_.homeY - l_.segmenty);
    double range = double(minmax()[1][0]) - double(pmin_);
    // A flat window has no range: a tiny one keeps the scale finite.
    if (range == 0) range = 1e-5;
    state_.pixy = static_cast<float>((double(state_.base) - l_.cyChar / 2) / range);
    for (int k = 1; k < 9; ++k)
      if (minmax()[2][k] == 0) minmax()[2][k] = 1e-5f;
  }

  // The price scale: pmin on the base, pmax at half a character from the top.
  int P(float v) const { return ToPixel(double(state_.base) - (double(v) - double(pmin_)) * double(state_.pixy)); }

  // An oscillator against its band's zero line, scaled by its window's extent.
  int O(float v, int scale, Kind band) const {
    const int zero = band == Kind::Upper ? l_.homeY : l_.homeY2;
    const double height = band == Kind::Upper ? (l_.maxY * 3.0) / 8 : (l_.maxY * 3.0) / 16;
    return ToPixel(zero - (height / double(state_.minmaxdata[2][scale])) * double(v));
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
    const double lowY = double(state_.base) - (low - double(pmin_)) * double(state_.pixy);
    Line(spotx, P(day[col::low]), spotx, ToPixel(lowY - (high - low) * double(state_.pixy)));
    Line(spotx, P(day[col::open]), spotx - 3, P(day[col::open]));
    Line(spotx, P(day[col::close]), spotx + 3, P(day[col::close]));
  }

  void DrawSeries(int z, int spotx) {
    const float* day = rows_[z];
    const float* next = rows_[z + 1];
    for (std::size_t index = 0; index < 11; ++index) {
      const Series& s = kSeries[index];
      if (state_.checkBoxData[index] != 1) continue;
      // The neural series exists only once the neural nets have run.
      if (s.kind == Kind::Neural && state_.NetMarker != 1) continue;
      pens_.Select(s.pen);
      const int x1 = spotx + l_.segmentx;
      switch (s.kind) {
        case Kind::Upper:
        case Kind::Lower:
          Line(spotx, O(day[s.column], s.scale, s.kind), x1, O(next[s.column], s.scale, s.kind));
          break;
        case Kind::Price:
          Line(spotx, P(day[s.column]), x1, P(next[s.column]));
          break;
        case Kind::Neural: {
          // One day to the right of the day it was computed on.
          const int x2 = x1 + l_.segmentx;
          Line(x1, O(day[col::neural], s.scale, Kind::Lower), x2, O(next[col::neural], s.scale, Kind::Lower));
          Line(x1, P(day[col::neural_price]), x2, P(next[col::neural_price]));
          break;
        }
      }
      surface_.SetTextColor(pens_.ColorOf(s.pen));
      surface_.TextOut(2, l_.maxY - s.k * l_.cyChar, s.label);
    }
  }

  TSurface& surface_;
  ProgramState& state_;
  const float (*rows_)[kMatrixCols];
  PenSet pens_;
  Layout l_;
  int end_ = 0;
  int first_ = 0;
  float pmin_ = 0;
};

}  // namespace

const DialogTemplate& MarketGraphTemplate() {
  static const DialogTemplate dialog{"DIA_16",
                                     "Market Graph",
                                     0,
                                     0,
                                     300,
                                     185,
                                     {
                                         {IDOK, ControlKind::PushButton, "Exit", 269, 164, 24, 14},
                                         {kPlotArea, ControlKind::DrawingArea, "", 3, 4, 294, 151, kAlignCenter},
                                         {kNoId, ControlKind::Text, "Market:", 43, 167, 27, 8},
                                         {101, ControlKind::Text, "", 71, 167, 79, 8, kAlignCenter},
                                     }};
  return dialog;
}

MarketGraphDialog::MarketGraphDialog(TWindow* parent, std::string_view)
    : TDialog(parent, MarketGraphTemplate()), Static101(this, 101) {}

void MarketGraphDialog::SetupWindow() { Static101.SetText(State().MarketName); }

void DrawMarketGraph(TSurface& surface, ProgramState& state, const AnalData& record) {
  GraphPainter(surface, state, record).Draw();
}

void MarketGraphDialog::PaintWindows() {
  ProgramState& state = State();
  std::unique_ptr<TSurface> surface = GetSurface(kPlotArea);
  if (!surface) surface = std::make_unique<TNullSurface>();
  const TextMetrics metrics = surface->SelectFixedFont();
  state.cxChar = static_cast<unsigned>(metrics.tmAveCharWidth);
  state.cyChar = static_cast<unsigned>(metrics.tmHeight + metrics.tmExternalLeading);
  untold_.clear();
  if (state.HeadFile == nullptr || state.Head == nullptr) {
    untold_ = "Files must be selected and pre-processed.";
    return;
  }
  // The name is cut at its first "." in place: the market is the file name's part before it.
  state.MarketName = std::string(MarketOfFile(state.MarketName));
  state.market = state.MarketName;
  state.CurrFile = FindAnalysis(state.HeadFile, state.market);
  if (state.CurrFile == nullptr) {
    untold_ = "No analysis for this market.";
    return;
  }
  DrawMarketGraph(*surface, state, *state.CurrFile);
}

void MarketGraphDialog::AfterPaint() {
  if (untold_.empty() || told_) return;
  told_ = true;
  ShowRefusal(untold_);
}
