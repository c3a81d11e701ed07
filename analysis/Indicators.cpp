#include "analysis/Indicators.h"

#include <cmath>

#include "base/ProgramState.h"

// Every working value and every cell is a single; each formula is evaluated in double and
// rounded to a single where it is stored, running sums after every addition. Every row's sums
// are taken afresh over its own window, oldest day first.

namespace {

using Matrix = float[kMatrixRows][kMatrixCols];

constexpr int kLongDays = 18;
constexpr int kOscillatorDays = 10;
constexpr int kMomentumLag = 9;

// The working values of one row.
struct RowSums {
  float hitot = 0, lotot = 0, hisq = 0, losq = 0, pditot = 0, nditot = 0;
  float up = 0, down = 0;
};

float Add(float sum, double term) { return static_cast<float>(term + static_cast<double>(sum)); }

// The day's plus and minus directional movement over its true range, stored into pdi and ndi.
void StoreDirectionalIndex(Matrix& m, int d) {
  const double high = m[d][col::high], low = m[d][col::low];
  const float oldhi = m[d - 1][col::high];
  const float oldlo = m[d - 1][col::low];
  const double oldcl = m[d - 1][col::close];
  const float tr1 = static_cast<float>(std::fabs(high - low));
  const float tr2 = static_cast<float>(std::fabs(high - oldcl));
  const float tr3 = static_cast<float>(std::fabs(low - oldcl));
  const float tr = LargerOf(LargerOf(tr1, tr2), tr3);
  float pdm = LargerOf(static_cast<float>(high - static_cast<double>(oldhi)), 0.0f);
  float ndm = LargerOf(static_cast<float>(static_cast<double>(oldlo) - low), 0.0f);
  if (pdm > 0 && ndm > 0) {
    if (pdm < ndm)
      pdm = 0;
    else
      ndm = 0;  // equal movements keep the plus movement
  }
  if (tr == 0.0f) {
    // A day without any range (its high, low and the previous close all equal) has no
    // directional movement to measure: both ratios are 0.
    m[d][col::pdi] = 0.0f;
    m[d][col::ndi] = 0.0f;
    return;
  }
  m[d][col::pdi] = static_cast<float>(static_cast<double>(pdm) / static_cast<double>(tr));
  m[d][col::ndi] = static_cast<float>(static_cast<double>(ndm) / static_cast<double>(tr));
}

// A day's directional index depends on that day and the one before alone: it is stored once for
// every day of some row's window rather than once for each of the 18 windows that hold the day.
void StoreDirectionalIndexes(Matrix& m, int lastRow) {
  for (int d = kFirstIndicatorRow - (kLongDays - 1); d <= lastRow; ++d) StoreDirectionalIndex(m, d);
}

// Step 1: the 18 days ending at row n; their directional indexes are stored already.
RowSums LongPass(Matrix& m, int n) {
  RowSums s;
  for (int d = n - (kLongDays - 1); d <= n; ++d) {
    const double high = m[d][col::high], low = m[d][col::low];
    s.hitot = Add(s.hitot, high);
    s.hisq = Add(s.hisq, high * high);
    s.lotot = Add(s.lotot, low);
    s.losq = Add(s.losq, low * low);
    const float oldcl = m[d - 1][col::close];
    const float close = m[d][col::close];
    if (close > oldcl)
      s.up = Add(s.up, static_cast<double>(close) - static_cast<double>(oldcl));
    else
      s.down = Add(s.down, static_cast<double>(oldcl) - static_cast<double>(close));
    s.pditot = Add(s.pditot, m[d][col::pdi]);
    s.nditot = Add(s.nditot, m[d][col::ndi]);
  }
  return s;
}

float SampleStd(float sq, float tot) {
  const double spread = static_cast<double>(sq) * kLongDays - static_cast<double>(tot) * static_cast<double>(tot);
  return static_cast<float>(std::sqrt(std::fabs(spread) / (kLongDays * (kLongDays - 1))));
}

// Step 2; false when the close never changed in the window (the rest of the row stays 0).
bool StoreAverages(Matrix& m, int n, RowSums& s) {
  float* row = m[n];
  row[col::ave_pdi] = static_cast<float>(static_cast<double>(s.pditot) / kLongDays);
  row[col::ave_ndi] = static_cast<float>(static_cast<double>(s.nditot) / kLongDays);
  const float di_diff = static_cast<float>(static_cast<double>(row[col::ave_pdi]) - row[col::ave_ndi]);
  const float di_sum = static_cast<float>(static_cast<double>(row[col::ave_pdi]) + row[col::ave_ndi]);
  // No directional movement in 18 days: the index is 0 rather than a division by zero.
  row[col::adx] =
      di_sum == 0.0f ? 0.0f : static_cast<float>(static_cast<double>(di_diff) / static_cast<double>(di_sum) * 100.0);
  row[col::high_std] = SampleStd(s.hisq, s.hitot);
  row[col::low_std] = SampleStd(s.losq, s.lotot);
  row[col::high_ave] = static_cast<float>(static_cast<double>(s.hitot) / kLongDays);
  row[col::low_ave] = static_cast<float>(static_cast<double>(s.lotot) / kLongDays);
  s.up = static_cast<float>(static_cast<double>(s.up) / kLongDays);
  s.down = static_cast<float>(static_cast<double>(s.down) / kLongDays);
  const double up = s.up, down = s.down;
  if (up + down == 0.0) return false;
  row[col::rsi] = static_cast<float>(up / (up + down) * 100.0);
  return true;
}

// Each day's typical price, (high + low + close) / 3 in double, taken once for the three averages
// of every row whose windows hold the day.
using TypicalPrices = double[kMatrixRows];

void StoreTypicalPrices(const Matrix& m, int lastRow, TypicalPrices& typical) {
  for (int d = kFirstIndicatorRow - (kLongDays - 1); d <= lastRow; ++d)
    typical[d] = (static_cast<double>(m[d][col::high]) + static_cast<double>(m[d][col::low]) + m[d][col::close]) / 3.0;
}

// The mean typical price of the `days` days ending at row n.
float TypicalPriceAverage(const TypicalPrices& typical, int n, int days) {
  float avepce = 0;
  for (int d = n - (days - 1); d <= n; ++d) avepce = Add(avepce, typical[d]);
  return static_cast<float>(static_cast<double>(avepce) / days);
}

// Step 3.
void StoreMovingAverages(Matrix& m, int n, const TypicalPrices& typical) {
  m[n][col::ma4] = TypicalPriceAverage(typical, n, 4);
  m[n][col::ma9] = TypicalPriceAverage(typical, n, 9);
  m[n][col::ma18] = TypicalPriceAverage(typical, n, 18);
}

// The last row that takes indicators: the rows from the first indicator row to the end marker.
int LastIndicatorRow(const Matrix& m) {
  int n = kFirstIndicatorRow;
  while (n < kMatrixRows && m[n][col::date] != 0.0f) ++n;
  return n - 1;
}

// Step 4: momentum, slow %K and percent R.
void StoreOscillators(Matrix& m, int n) {
  float hihi = 0;
  float lolo = 0;
  for (int d = n - (kOscillatorDays - 1); d <= n; ++d) {
    if (m[d][col::high] > hihi) hihi = m[d][col::high];
    if (d == n - (kOscillatorDays - 1) || m[d][col::low] < lolo) lolo = m[d][col::low];
  }
  // The first indicator row has no previous %K.
  const float old_k = n > kFirstIndicatorRow ? m[n - 1][col::k_pct] : 0.0f;
  const double close = m[n][col::close];
  m[n][col::momentum] = static_cast<float>(close - static_cast<double>(m[n - kMomentumLag][col::close]));
  const double range = static_cast<double>(hihi) - static_cast<double>(lolo);
  if (range == 0.0) return;
  const float k_raw = static_cast<float>((close - static_cast<double>(lolo)) / range * 100.0);
  m[n][col::k_pct] = static_cast<float>((static_cast<double>(old_k) * 2.0 + static_cast<double>(k_raw)) / 3.0);
  m[n][col::pct_r] = static_cast<float>((static_cast<double>(hihi) - close) / range * 100.0);
}

}  // namespace

float LargerOf(float a, float b) { return a > b ? a : b; }

void ComputeIndicators(AnalData& record) {
  Matrix& m = record.Market_Info;
  const int lastRow = LastIndicatorRow(m);
  if (lastRow < kFirstIndicatorRow) return;
  StoreDirectionalIndexes(m, lastRow);
  TypicalPrices typical;
  StoreTypicalPrices(m, lastRow, typical);
  for (int n = kFirstIndicatorRow; n <= lastRow; ++n) {
    RowSums sums = LongPass(m, n);
    if (!StoreAverages(m, n, sums)) continue;
    StoreMovingAverages(m, n, typical);
    StoreOscillators(m, n);
  }
}

void ComputeIndicators(ProgramState& state) {
  for (state.CurrFile = state.HeadFile; state.CurrFile != nullptr; state.CurrFile = state.CurrFile->next)
    ComputeIndicators(*state.CurrFile);
}

Problems LoadMarketsWithIndicators(ProgramState& state, MarketLoadWay way, unsigned threads) {
  Problems problems = LoadMarketFiles(state, way, threads, [](AnalData& record) { ComputeIndicators(record); });
  state.CurrFile = nullptr;
  return problems;
}
