#include "analysis/Correlation.h"

#include <algorithm>
#include <cmath>

#include "core/state/ProgramState.h"

namespace {

// The first row of a market's window: its last 34 data rows, or all of them when it has fewer.
int WindowStart(int rows) { return std::max(0, rows - kCorrelationDays); }

// The running sums of a pair, each rounded to a single after every addition.
struct PairSums {
  float xtot = 0, xtot2 = 0, ytot = 0, ytot2 = 0, xytot = 0;
  long long m = 0;
};

float Add(float sum, double term) { return static_cast<float>(term + static_cast<double>(sum)); }

void AddDay(PairSums& s, float x, float y) {
  const double dx = x, dy = y;
  s.ytot = Add(s.ytot, dy);
  s.ytot2 = Add(s.ytot2, dy * dy);
  s.xtot = Add(s.xtot, dx);
  s.xtot2 = Add(s.xtot2, dx * dx);
  s.xytot = Add(s.xytot, dx * dy);
  ++s.m;
}

// The row of b's window holding `date` first, or -1.
int FindDate(const AnalData& b, int start, int end, float date) {
  for (int j = start; j < end; ++j)
    if (b.Market_Info[j][col::date] == date) return j;
  return -1;
}

// 100 x r squared, in double; only the result is a single.
float PercentCorrelation(const PairSums& s) {
  const double m = static_cast<double>(s.m);
  const double xtot = s.xtot, ytot = s.ytot;
  const double numerator = m * static_cast<double>(s.xytot) - xtot * ytot;
  const double denominator = std::sqrt(std::fabs(m * static_cast<double>(s.xtot2) - xtot * xtot)) *
                             std::sqrt(std::fabs(m * static_cast<double>(s.ytot2) - ytot * ytot));
  // No matched day, or a market whose matched days all have the same value: the coefficient is
  // undefined and the pair shows no correlation.
  if (denominator == 0.0) return 0.0f;
  const double r = numerator / denominator;
  return static_cast<float>(r * r * 100.0);
}

}  // namespace

float DayValue(const float* row) {
  const double pdi = row[col::pdi];
  if (row[col::pdi] > 0.0f) return static_cast<float>(pdi * 100.0);
  return static_cast<float>(static_cast<double>(row[col::ndi]) * -100.0);
}

float CorrelatePair(const AnalData& a, const AnalData& b) {
  const int rowsA = DataRows(a), rowsB = DataRows(b);
  const int startB = WindowStart(rowsB);
  PairSums sums;
  for (int i = WindowStart(rowsA); i < rowsA; ++i) {
    const int j = FindDate(b, startB, rowsB, a.Market_Info[i][col::date]);
    if (j < 0) continue;
    AddDay(sums, DayValue(a.Market_Info[i]), DayValue(b.Market_Info[j]));
  }
  return PercentCorrelation(sums);
}

void CorrelateMarkets(ProgramState& state) {
  state.CorrLine = nullptr;
  for (state.CurrFile = state.HeadFile; state.CurrFile != nullptr; state.CurrFile = state.CurrFile->next) {
    for (state.Target = state.CurrFile->next; state.Target != nullptr; state.Target = state.Target->next) {
      CorelData* record = state.NewCorelRecord();
      record->next = nullptr;
      if (state.CorrLine == nullptr) state.HeadLine = record;
      else state.CorrLine->next = record;
      state.CorrLine = record;
      // A member name is the whole market name: it holds no "." and may hold blanks.
      record->member1 = state.Target->name;
      record->member2 = state.CurrFile->name;
      record->arr = CorrelatePair(*state.CurrFile, *state.Target);
    }
  }
}
